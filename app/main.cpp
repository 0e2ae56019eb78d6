// The Explorer: the application's start-up.
#include "app/explorer_main.h"

int main(int argc, char** argv) {
    return RunExplorer(argc, argv);
}
