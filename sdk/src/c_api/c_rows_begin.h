// Opens a file of C function rows; close it with c_rows_end.h, which
// undefines every macro defined here. Rows stand inside the namespace of the
// interface classes, where rpc_c.h declares them.
//
// One row per C function:
//
//   ZORV_C(result, Class, operation, (shape, name), (shape, name), ...)
//   ZORV_C_AS(result, Class, c_name, operation, (shape, name), ...)
//
// defines the exported C function `operation` (or c_name) taking Class *self
// and the C parameters of each argument shape in order, followed by those of
// the result shape. It converts each argument, calls Class::operation once on
// the live object behind self and converts the answer (c_convert.h: run).
//
// Argument shapes (C parameters -> C++ argument):
//   int dbl flt bool chr u32 u64 i16 u16   the scalar itself
//   enm        int -> any enumeration
//   str        const char * -> std::string
//   v3 v4 v6 v9  const double * -> that many doubles
//   a3         const double * -> std::array<double, 3>
//   flags6     const bool * -> six bools (any non-zero byte is true)
//   ints6      const int * -> six ints, null: none
//   rows       const double *, int count -> count rows of six doubles
//   strlist    const char ** (NULL-terminated) -> list of strings
//   strset     const char ** -> set of strings
//   chars      const char * -> its bytes without the NUL
//   bytes      const char *, int len -> len bytes
//   u8bytes    const uint8_t *, int len -> len bytes
//   circle spiral traj safety   pointer to the C record -> the SDK record
//
// Result shapes (C result; extra C parameters):
//   int dbl flt bool u32 u64 i16   the answer (enumerations as int)
//   fix3 fix4 fix6   int; double *result: that many doubles
//   vec3 vec6        int; double *out: exactly that many doubles
//   jointd jointi    int; double * or int *out: one value per joint, at most
//                    ZORV_C_MAX_JOINTS
//   text             int; char *buf, int size
//   names            int; char **list, int count, int size
//   rows             int; double **rows
//   ints             int; int *out, int count
//   dyn payload tcpcal kinp kinc holdname progress plan exec   see c_records.h

#include "c_api/c_records.h"

#define ZORV_C(R, Class, op, ...) ZORV_C_AS(R, Class, op, op __VA_OPT__(, ) __VA_ARGS__)

#define ZORV_C_AS(R, Class, cname, op, ...)                                                                       \
    extern "C" ZORV_C_RET_##R cname(Class *self ZORV_C_EACH_(PARAM, __VA_ARGS__) ZORV_C_OUTP_##R)                 \
    {                                                                                                             \
        return ::kovo::c_api::operation<ZORV_C_OUT_##R>(                                                          \
            self, [&](Class &o) { return o.op(ZORV_C_NOFIRST_(~ ZORV_C_EACH_(ARG, __VA_ARGS__))); } ZORV_C_OUTA_##R); \
    }

#define ZORV_C_CAT_(a, b) ZORV_C_CAT2_(a, b)
#define ZORV_C_CAT2_(a, b) a##b
#define ZORV_C_NOFIRST_(...) ZORV_C_NOFIRST2_(__VA_ARGS__)
#define ZORV_C_NOFIRST2_(first, ...) __VA_ARGS__

// Pairs: PARAM gives ", C parameters", ARG gives ", converted argument".
#define ZORV_C_EACH_(what, ...) ZORV_C_CAT_(ZORV_C_EACH_, ZORV_C_COUNT_(__VA_ARGS__))(what, __VA_ARGS__)
#define ZORV_C_COUNT_(...) ZORV_C_COUNT2_(__VA_ARGS__ __VA_OPT__(, ) 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define ZORV_C_COUNT2_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, n, ...) n
#define ZORV_C_EACH_0(what, ...)
#define ZORV_C_EACH_1(what, p) ZORV_C_##what##_ p
#define ZORV_C_EACH_2(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_1(what, __VA_ARGS__)
#define ZORV_C_EACH_3(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_2(what, __VA_ARGS__)
#define ZORV_C_EACH_4(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_3(what, __VA_ARGS__)
#define ZORV_C_EACH_5(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_4(what, __VA_ARGS__)
#define ZORV_C_EACH_6(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_5(what, __VA_ARGS__)
#define ZORV_C_EACH_7(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_6(what, __VA_ARGS__)
#define ZORV_C_EACH_8(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_7(what, __VA_ARGS__)
#define ZORV_C_EACH_9(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_8(what, __VA_ARGS__)
#define ZORV_C_EACH_10(what, p, ...) ZORV_C_##what##_ p ZORV_C_EACH_9(what, __VA_ARGS__)
#define ZORV_C_PARAM_(shape, name) , ZORV_C_IN_##shape(name)
#define ZORV_C_ARG_(shape, name) , ZORV_C_CV_##shape(name)

// Argument shapes: C parameters and conversion.
#define ZORV_C_IN_int(n) int n
#define ZORV_C_CV_int(n) n
#define ZORV_C_IN_dbl(n) double n
#define ZORV_C_CV_dbl(n) n
#define ZORV_C_IN_flt(n) float n
#define ZORV_C_CV_flt(n) n
#define ZORV_C_IN_bool(n) bool n
#define ZORV_C_CV_bool(n) n
#define ZORV_C_IN_chr(n) char n
#define ZORV_C_CV_chr(n) n
#define ZORV_C_IN_u32(n) uint32_t n
#define ZORV_C_CV_u32(n) n
#define ZORV_C_IN_u64(n) uint64_t n
#define ZORV_C_CV_u64(n) n
#define ZORV_C_IN_i16(n) int16_t n
#define ZORV_C_CV_i16(n) n
#define ZORV_C_IN_u16(n) uint16_t n
#define ZORV_C_CV_u16(n) n
#define ZORV_C_IN_enm(n) int n
#define ZORV_C_CV_enm(n) ::kovo::c_api::EnumArg{n}
#define ZORV_C_IN_str(n) const char *n
#define ZORV_C_CV_str(n) ::kovo::c_api::text(n)
#define ZORV_C_IN_v3(n) const double *n
#define ZORV_C_CV_v3(n) ::kovo::c_api::arrayToVector(n, 3)
#define ZORV_C_IN_v4(n) const double *n
#define ZORV_C_CV_v4(n) ::kovo::c_api::arrayToVector(n, 4)
#define ZORV_C_IN_v6(n) const double *n
#define ZORV_C_CV_v6(n) ::kovo::c_api::arrayToVector(n, 6)
#define ZORV_C_IN_v9(n) const double *n
#define ZORV_C_CV_v9(n) ::kovo::c_api::arrayToVector(n, 9)
#define ZORV_C_IN_a3(n) const double *n
#define ZORV_C_CV_a3(n) ::kovo::c_api::arrayToArray3(n)
#define ZORV_C_IN_flags6(n) const bool *n
#define ZORV_C_CV_flags6(n) ::kovo::c_api::arrayToBoolVector(n, 6)
#define ZORV_C_IN_ints6(n) const int *n
#define ZORV_C_CV_ints6(n) ::kovo::c_api::arrayToIntVector(n, 6)
#define ZORV_C_IN_rows(n) const double *n, int n##_count
#define ZORV_C_CV_rows(n) ::kovo::c_api::arrayToMatrix(n, n##_count, 6)
#define ZORV_C_IN_strlist(n) const char **n
#define ZORV_C_CV_strlist(n) ::kovo::c_api::stringListToVector(n)
#define ZORV_C_IN_strset(n) const char **n
#define ZORV_C_CV_strset(n) ::kovo::c_api::stringListToSet(n)
#define ZORV_C_IN_chars(n) const char *n
#define ZORV_C_CV_chars(n) ::kovo::c_api::textToChars(n)
#define ZORV_C_IN_bytes(n) const char *n, int n##_len
#define ZORV_C_CV_bytes(n) ::kovo::c_api::bytesToVector(n, n##_len)
#define ZORV_C_IN_u8bytes(n) const uint8_t *n, int n##_len
#define ZORV_C_CV_u8bytes(n) ::kovo::c_api::bytesToVector(n, n##_len)
#define ZORV_C_IN_circle(n) const CircleParametersC *n
#define ZORV_C_CV_circle(n) ::kovo::c_api::circleParametersFromC(n)
#define ZORV_C_IN_spiral(n) const SpiralParametersC *n
#define ZORV_C_CV_spiral(n) ::kovo::c_api::spiralParametersFromC(n)
#define ZORV_C_IN_traj(n) const TrajConfigC *n
#define ZORV_C_CV_traj(n) ::kovo::c_api::trajConfigFromC(n)
#define ZORV_C_IN_safety(n) const SafetyParametersC *n
#define ZORV_C_CV_safety(n) ::kovo::c_api::safetyParametersFromC(n)

// Result shapes: C result, output rule, extra C parameters and their names.
#define ZORV_C_RET_int int
#define ZORV_C_OUT_int ::kovo::c_api::Value<int>
#define ZORV_C_OUTP_int
#define ZORV_C_OUTA_int
#define ZORV_C_RET_dbl double
#define ZORV_C_OUT_dbl ::kovo::c_api::Value<double>
#define ZORV_C_OUTP_dbl
#define ZORV_C_OUTA_dbl
#define ZORV_C_RET_flt float
#define ZORV_C_OUT_flt ::kovo::c_api::Value<float>
#define ZORV_C_OUTP_flt
#define ZORV_C_OUTA_flt
#define ZORV_C_RET_bool bool
#define ZORV_C_OUT_bool ::kovo::c_api::Value<bool>
#define ZORV_C_OUTP_bool
#define ZORV_C_OUTA_bool
#define ZORV_C_RET_u32 uint32_t
#define ZORV_C_OUT_u32 ::kovo::c_api::Value<uint32_t>
#define ZORV_C_OUTP_u32
#define ZORV_C_OUTA_u32
#define ZORV_C_RET_u64 uint64_t
#define ZORV_C_OUT_u64 ::kovo::c_api::Value<uint64_t>
#define ZORV_C_OUTP_u64
#define ZORV_C_OUTA_u64
#define ZORV_C_RET_i16 int16_t
#define ZORV_C_OUT_i16 ::kovo::c_api::Value<int16_t>
#define ZORV_C_OUTP_i16
#define ZORV_C_OUTA_i16
#define ZORV_C_RET_fix3 int
#define ZORV_C_OUT_fix3 ::kovo::c_api::Fixed<3>
#define ZORV_C_OUTP_fix3 , double *result
#define ZORV_C_OUTA_fix3 , result
#define ZORV_C_RET_fix4 int
#define ZORV_C_OUT_fix4 ::kovo::c_api::Fixed<4>
#define ZORV_C_OUTP_fix4 , double *result
#define ZORV_C_OUTA_fix4 , result
#define ZORV_C_RET_fix6 int
#define ZORV_C_OUT_fix6 ::kovo::c_api::Fixed<6>
#define ZORV_C_OUTP_fix6 , double *result
#define ZORV_C_OUTA_fix6 , result
#define ZORV_C_RET_vec3 int
#define ZORV_C_OUT_vec3 ::kovo::c_api::Exact<3>
#define ZORV_C_OUTP_vec3 , double *out
#define ZORV_C_OUTA_vec3 , out
#define ZORV_C_RET_vec6 int
#define ZORV_C_OUT_vec6 ::kovo::c_api::Exact<6>
#define ZORV_C_OUTP_vec6 , double *out
#define ZORV_C_OUTA_vec6 , out
#define ZORV_C_RET_jointd int
#define ZORV_C_OUT_jointd ::kovo::c_api::Joints<double>
#define ZORV_C_OUTP_jointd , double *out
#define ZORV_C_OUTA_jointd , out
#define ZORV_C_RET_jointi int
#define ZORV_C_OUT_jointi ::kovo::c_api::Joints<int>
#define ZORV_C_OUTP_jointi , int *out
#define ZORV_C_OUTA_jointi , out
#define ZORV_C_RET_text int
#define ZORV_C_OUT_text ::kovo::c_api::Text
#define ZORV_C_OUTP_text , char *buf, int size
#define ZORV_C_OUTA_text , buf, size
#define ZORV_C_RET_names int
#define ZORV_C_OUT_names ::kovo::c_api::Names
#define ZORV_C_OUTP_names , char **list, int count, int size
#define ZORV_C_OUTA_names , list, count, size
#define ZORV_C_RET_rows int
#define ZORV_C_OUT_rows ::kovo::c_api::Rows
#define ZORV_C_OUTP_rows , double **rows
#define ZORV_C_OUTA_rows , rows
#define ZORV_C_RET_ints int
#define ZORV_C_OUT_ints ::kovo::c_api::List<int>
#define ZORV_C_OUTP_ints , int *out, int count
#define ZORV_C_OUTA_ints , out, count
#define ZORV_C_RET_dyn DynamicModelC
#define ZORV_C_OUT_dyn ::kovo::c_api::Converted<DynamicModelC, &::kovo::c_api::dynamicModelToC>
#define ZORV_C_OUTP_dyn
#define ZORV_C_OUTA_dyn
#define ZORV_C_RET_payload PayloadC
#define ZORV_C_OUT_payload ::kovo::c_api::Converted<PayloadC, &::kovo::c_api::payloadToC>
#define ZORV_C_OUTP_payload
#define ZORV_C_OUTA_payload
#define ZORV_C_RET_tcpcal TcpForceCalibrationC
#define ZORV_C_OUT_tcpcal ::kovo::c_api::TcpForceCalibration
#define ZORV_C_OUTP_tcpcal
#define ZORV_C_OUTA_tcpcal
#define ZORV_C_RET_kinp KinematicsParamC *
#define ZORV_C_OUT_kinp ::kovo::c_api::Converted<KinematicsParamC *, &::kovo::c_api::kinematicsParamToC>
#define ZORV_C_OUTP_kinp
#define ZORV_C_OUTA_kinp
#define ZORV_C_RET_kinc KinematicsParamC *
#define ZORV_C_OUT_kinc ::kovo::c_api::Converted<KinematicsParamC *, &::kovo::c_api::kinematicsCompensateToC>
#define ZORV_C_OUTP_kinc
#define ZORV_C_OUTA_kinc
#define ZORV_C_RET_holdname char *
#define ZORV_C_OUT_holdname ::kovo::c_api::Converted<char *, &::kovo::c_api::workObjectNameToC>
#define ZORV_C_OUTP_holdname
#define ZORV_C_OUTA_holdname
#define ZORV_C_RET_progress double
#define ZORV_C_OUT_progress ::kovo::c_api::Converted<double, &::kovo::c_api::progressToC>
#define ZORV_C_OUTP_progress
#define ZORV_C_OUTA_progress
#define ZORV_C_RET_plan int
#define ZORV_C_OUT_plan ::kovo::c_api::PlanContext
#define ZORV_C_OUTP_plan , PlanContextC *out
#define ZORV_C_OUTA_plan , out
#define ZORV_C_RET_exec int
#define ZORV_C_OUT_exec ::kovo::c_api::ExecutionStatus
#define ZORV_C_OUTP_exec , char *out
#define ZORV_C_OUTA_exec , out

namespace kovo {
namespace common_interface {
