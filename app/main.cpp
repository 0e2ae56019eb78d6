// The Explorer: the application's start-up.
#include "app/explorer_main.h"
#include "platform/process_memory.h"

int main(int argc, char** argv) {
    platform::KeepFreedMemory();
    return RunExplorer(argc, argv);
}
