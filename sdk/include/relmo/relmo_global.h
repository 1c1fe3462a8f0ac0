#pragma once

// Symbols marked RELMO_EXPORT are the relmo library's public interface; all
// else is built hidden.
#if defined(_WIN32)
#  if defined(RELMO_BUILDING)
#    define RELMO_EXPORT __declspec(dllexport)
#  else
#    define RELMO_EXPORT __declspec(dllimport)
#  endif
#else
#  define RELMO_EXPORT __attribute__((visibility("default")))
#endif
