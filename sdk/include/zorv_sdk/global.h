#pragma once

// Symbols marked ZORV_SDK_EXPORT are the library's public interface; all else
// is built hidden.
#if defined(_WIN32)
#  if defined(ZORV_SDK_BUILDING)
#    define ZORV_SDK_EXPORT __declspec(dllexport)
#  else
#    define ZORV_SDK_EXPORT __declspec(dllimport)
#  endif
#else
#  define ZORV_SDK_EXPORT __attribute__((visibility("default")))
#endif
