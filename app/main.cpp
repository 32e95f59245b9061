#include <iostream>

#include "app/Application.h"

int main(int argc, char** argv) { return pv::app::Application::Main(argc, argv, std::cout, std::cerr); }
