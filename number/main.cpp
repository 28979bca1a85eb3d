#include "number/program_start.h"

int main(int argc, char *argv[])
{
    return number::runProgram(argc, argv);
}
