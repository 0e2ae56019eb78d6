#pragma once

#include "workspace_server/model/model_types.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace workspace_server {

struct GeneratorOptions {
    std::string name = "Generated Plant";
    // The size of the folders the objects beyond the largest folder are spread over.
    int folderSize = 1000;
    ChangeAuthor author{"generator", "make_workspace", "localhost"};
};

struct GeneratorReport {
    int objects = 0; // equipment objects, folders not counted
    int folders = 0; // folders made, the root not counted
    std::int64_t values = 0;
    std::chrono::milliseconds elapsed{0};
};

// Writes a new workspace with objectCount equipment objects for measuring: one folder
// holds largestFolderSize of them, the rest are spread over folders of
// options.folderSize. Each object gets a few values in the case "Design". Everything is
// written in one transaction with reused statements. The file must not exist.
GeneratorReport GenerateWorkspace(const std::filesystem::path& file, int objectCount,
                                  int largestFolderSize, const GeneratorOptions& options = {});

} // namespace workspace_server
