/*
 * Hands over to runProgram; if that returns, the exit status is 0.
 */
#include "number/program_start.h"

int main(int argc, char **argv)
{
    number::runProgram(argc, argv);
}
