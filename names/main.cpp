/*
 * Hands the command line straight to runProgram.
 */
#include "names/program_start.h"

int main(int argc, char **argv)
{
    // If this returns, main ends with exit status 0.
    names::runProgram(argc, argv);
}
