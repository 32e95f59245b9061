/*
 * Hands the arguments, standard streams and desktop launcher to the program.
 */
#include <iostream>

#include "app/Program.h"
#include "app/player/DesktopPlayer.h"

int main(int argc, char** argv) {
    return pv::app::Program::Main(argc, argv, std::cout, std::cerr, pv::app::DesktopPlayer::Launch);
}
