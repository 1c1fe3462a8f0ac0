// Opens a file of proxy rows. Define ZORV_ROWS_OF as the public class name
// and include the class's record header first; close the file with
// rows_end.h, which undefines every macro defined here.
//
// One row per remote operation:
//
//   ZORV_PROXY(result, operation, (signature), "key", argument, "key", argument, ...)
//
// defines the proxy <Class>Impl::operation, which calls the remote method
// "<prefix>operation" with one named parameter per key/argument pair, and the
// public <Class>::operation that forwards to it. The signature is the public
// declaration's, copied unchanged; the pairs follow the argument order. A
// result type with a comma goes in parentheses:
//
//   ZORV_PROXY(int, alarm, (TraceLevel level, int code, const std::vector<std::string> &args),
//              "level", level, "code", code, "args", args)
//   ZORV_PROXY((std::tuple<std::vector<double>, int>), forwardKinematics, (const std::vector<double> &joints),
//              "joints", joints)
//   ZORV_PROXY(bool, isSyncMoveOn, ())

#ifndef ZORV_ROWS_OF
#error "define ZORV_ROWS_OF before including rows_begin.h"
#endif

#include "proxies/record.h"

#define ZORV_PROXY(R, op, sig, ...)                                                                   \
    ZORV_PROXY_TYPE_(R) jsonrpc_client::ZORV_PROXY_CAT_(ZORV_ROWS_OF, Impl)::op sig                   \
    {                                                                                                 \
        return call<ZORV_PROXY_TYPE_(R)>(#op, {ZORV_PROXY_EACH_(PARAMS, __VA_ARGS__)});               \
    }                                                                                                 \
    ZORV_PROXY_TYPE_(R) common_interface::ZORV_ROWS_OF::op sig                                        \
    {                                                                                                 \
        return d_->op(ZORV_PROXY_EACH_(ARGS, __VA_ARGS__));                                           \
    }

#define ZORV_PROXY_CAT_(a, ...) ZORV_PROXY_CAT2_(a, __VA_ARGS__)
#define ZORV_PROXY_CAT2_(a, ...) a##__VA_ARGS__

// (T) -> T, T -> T
#define ZORV_PROXY_TYPE_(R) ZORV_PROXY_CAT_(ZORV_PROXY_NO_, ZORV_PROXY_STRIP_ R)
#define ZORV_PROXY_STRIP_(...) ZORV_PROXY_STRIP_ __VA_ARGS__
#define ZORV_PROXY_NO_ZORV_PROXY_STRIP_

// Key/argument pairs: PARAMS gives {"key", argument}, ..., ARGS gives argument, ...
#define ZORV_PROXY_EACH_(what, ...) \
    ZORV_PROXY_CAT_(ZORV_PROXY_##what##_, ZORV_PROXY_COUNT_(__VA_ARGS__))(__VA_ARGS__)
#define ZORV_PROXY_COUNT_(...) \
    ZORV_PROXY_COUNT2_(__VA_ARGS__ __VA_OPT__(, ) 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define ZORV_PROXY_COUNT2_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, n, ...) n

#define ZORV_PROXY_PARAMS_0()
#define ZORV_PROXY_PARAMS_2(k1, a1) {k1, a1}
#define ZORV_PROXY_PARAMS_4(k1, a1, ...) {k1, a1}, ZORV_PROXY_PARAMS_2(__VA_ARGS__)
#define ZORV_PROXY_PARAMS_6(k1, a1, ...) {k1, a1}, ZORV_PROXY_PARAMS_4(__VA_ARGS__)
#define ZORV_PROXY_PARAMS_8(k1, a1, ...) {k1, a1}, ZORV_PROXY_PARAMS_6(__VA_ARGS__)
#define ZORV_PROXY_PARAMS_10(k1, a1, ...) {k1, a1}, ZORV_PROXY_PARAMS_8(__VA_ARGS__)
#define ZORV_PROXY_PARAMS_12(k1, a1, ...) {k1, a1}, ZORV_PROXY_PARAMS_10(__VA_ARGS__)
#define ZORV_PROXY_PARAMS_14(k1, a1, ...) {k1, a1}, ZORV_PROXY_PARAMS_12(__VA_ARGS__)
#define ZORV_PROXY_PARAMS_16(k1, a1, ...) {k1, a1}, ZORV_PROXY_PARAMS_14(__VA_ARGS__)

#define ZORV_PROXY_ARGS_0()
#define ZORV_PROXY_ARGS_2(k1, a1) a1
#define ZORV_PROXY_ARGS_4(k1, a1, ...) a1, ZORV_PROXY_ARGS_2(__VA_ARGS__)
#define ZORV_PROXY_ARGS_6(k1, a1, ...) a1, ZORV_PROXY_ARGS_4(__VA_ARGS__)
#define ZORV_PROXY_ARGS_8(k1, a1, ...) a1, ZORV_PROXY_ARGS_6(__VA_ARGS__)
#define ZORV_PROXY_ARGS_10(k1, a1, ...) a1, ZORV_PROXY_ARGS_8(__VA_ARGS__)
#define ZORV_PROXY_ARGS_12(k1, a1, ...) a1, ZORV_PROXY_ARGS_10(__VA_ARGS__)
#define ZORV_PROXY_ARGS_14(k1, a1, ...) a1, ZORV_PROXY_ARGS_12(__VA_ARGS__)
#define ZORV_PROXY_ARGS_16(k1, a1, ...) a1, ZORV_PROXY_ARGS_14(__VA_ARGS__)

// The rows are written with the interface's own type names.
namespace kovo {
using namespace common_interface;
