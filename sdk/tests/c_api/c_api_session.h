#ifndef C_API_SESSION_H
#define C_API_SESSION_H

#ifdef __cplusplus
extern "C" {
#endif

/* A whole session through the C functions, written in C99: connect, log in,
 * find the robot, read its joints (into ZORV_C_MAX_JOINTS doubles) and name,
 * move one joint, log out. 0, or the line of the first step that failed. */
int c_session(const char *host, int port, double *joints, char *name, int name_size);

#ifdef __cplusplus
}
#endif

#endif
