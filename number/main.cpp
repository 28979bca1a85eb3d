// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/program_start.h"

int main(int argc, char **argv)
{
    number::runProgram(argc, argv);
}
