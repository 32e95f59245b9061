#include <cstdio>

#include "platform/engine/Engine.h"

int main() {
    pv::Engine engine;
    engine.RunFrame();
    std::puts("pvgame: engine runtime started");
    return 0;
}
