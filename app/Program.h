#pragma once

// The program's start-up, message loop and shutdown; gives the exit code.
int RunProgram(int argc, char** argv);
