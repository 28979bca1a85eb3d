#include "names/program_start.h"

int main(int argc, char **argv)
{
    return names::runProgram(argc, argv);
}
