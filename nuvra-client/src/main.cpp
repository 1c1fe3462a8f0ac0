/*
 * Passes the arguments on and returns the result as exit status.
 */
#include "cmd/cmd.h"

int main(int argc, char** argv) { return kovo::nuvra::cmd::Execute(argc, argv); }
