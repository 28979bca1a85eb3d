/*
 * Passes the command line to runProgram and returns its result as the exit code.
 */
#include "name_draw/program_start.h"

int main(int argc, char **argv)
{
    return name_draw::runProgram(argc, argv);
}
