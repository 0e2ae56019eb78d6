// Writes the demo workspace the tests of one run copy: `write_demo_seed FILE`.
#include "tests/support/demo_seed.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_demo_seed FILE\n";
        return 2;
    }
    try {
        test_support::WriteDemoSeed(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
