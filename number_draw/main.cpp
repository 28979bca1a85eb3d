/*
 * Hands the arguments to runProgram and returns its result as exit status.
 */
#include "number_draw/program_start.h"

int main(int argc, char *argv[])
{
    return number_draw::runProgram(argc, argv);
}
