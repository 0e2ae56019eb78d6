// Writes a large workspace for measuring the server and the views:
//   make_workspace FILE [OBJECTS [LARGEST_FOLDER]]
// Defaults: 100000 objects, 50000 of them in one folder.

#include "workspace_server/sample/workspace_generator.h"
#include "workspace_server/storage/storage_error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ReadCount(const char* text, int& count) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Only a whole decimal number passes: "" fails the end == text test, "12x" fails the *end
    // test, and the bounds keep the value within int.
    if (end == text || *end != '\0' || value < 0 || value > 2000000000L) {
        return false;
    }
    count = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int objects = 100000;
    int largest = 50000;
    if (argc < 2 || argc > 4 || (argc > 2 && !ReadCount(argv[2], objects)) ||
        (argc > 3 && !ReadCount(argv[3], largest))) {
        std::fprintf(stderr, "usage: %s FILE [OBJECTS [LARGEST_FOLDER]]\n", argv[0]);
        return 2;
    }
    // With no LARGEST_FOLDER, fewer than 50000 objects halve the folder: "make_workspace f 30000"
    // gives 15000; an explicit value is left as given.
    if (argc <= 3 && largest > objects) {
        largest = objects / 2;
    }
    try {
        workspace_server::GeneratorReport report =
            workspace_server::GenerateWorkspace(argv[1], objects, largest);
        std::printf("%s: %d objects, %d folders, %lld values in %lld ms\n", argv[1], report.objects,
                    report.folders, static_cast<long long>(report.values),
                    static_cast<long long>(report.elapsed.count()));
        return 0;
    } catch (const workspace_server::StorageError& error) {
        std::fprintf(stderr, "make_workspace: %s\n", error.what());
        return 1;
    }
}
