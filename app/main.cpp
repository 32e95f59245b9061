#include <iostream>

#include "app/Program.h"

int main(int argc, char** argv) { return pv::app::Program::Main(argc, argv, std::cout, std::cerr); }
