#ifndef RS_C_SESSION_H
#define RS_C_SESSION_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sizes and offsets of the rs_ records as C lays them out, in the order of
 * rs_c_session.c. */
extern const size_t rs_c_layout[];
extern const size_t rs_c_layout_count;
/* Enumeration values as C sees them, in the order of rs_c_session.c. */
extern const int rs_c_values[];
extern const size_t rs_c_value_count;

/* A whole session through the rs_ functions, written in C99: create a
 * context, log in, read the waypoint, compute a target, move a joint, read
 * the program state, log out, destroy. 0, or the line of the first step that
 * failed. joints receives the joint angles read. */
int rs_c_session(const char *host, int port, double *joints);

#ifdef __cplusplus
}
#endif

#endif
