/*
 * Writes the process-wide trace to an optional sink. The singleton is built at first use and
 * attaches a file sink only when the environment variable names a file that opens for appending.
 * Every writer drops its text while no sink is attached. Write frames text by its kind and level;
 * WriteLocation writes a "file(line) : message" line.
 */
#include "foundation/call_trace.h"

#include <cstdlib>
#include <string>

FileTraceSink::FileTraceSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileTraceSink::~FileTraceSink() {
    if (file_) {
        std::fclose(file_);
    }
}

void FileTraceSink::Write(std::string_view text) {
    if (file_) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }
}

CallTrace::CallTrace() {
    const char* path = std::getenv(kTraceFileVariable);
    if (path && *path) {
        auto sink = std::make_shared<FileTraceSink>(path);
        // A file that cannot be opened leaves the trace silent rather than holding a sink that
        // writes nowhere.
        if (sink->IsOpen()) {
            sink_ = std::move(sink);
        }
    }
}

CallTrace& CallTrace::Instance() {
    static CallTrace* instance = new CallTrace(); // never destroyed: scopes may trace at exit
    return *instance;
}

void CallTrace::Put(std::string_view text) {
    if (sink_) {
        sink_->Write(text);
    }
}

void CallTrace::Write(int level, char kind, std::string_view text) {
    // With the default threshold of 1, levels 0 and 1 are dropped and level 3 is written.
    if (level <= threshold_ || !sink_) {
        return;
    }
    Put(tag_);
    switch (kind) {
    case '!':
        Put(" !!!! ");
        Put(text);
        Put("\n");
        break;
    case '.':
        Put(" ....      ");
        Put(text);
        Put("\n");
        break;
    case '>':
        Put(" >>>> Enter ");
        Put(text);
        Put("()\n");
        break;
    case '<':
        Put(" <<<< Leave ");
        Put(text);
        Put("()\n");
        break;
    case 'a':
        Put(" .... ATL: ");
        Put(text);
        // Framework text may already end its line; a newline is added only when it does not.
        if (text.empty() || text.back() != '\n') {
            Put("\n");
        }
        break;
    default:
        break;
    }
}

void CallTrace::WriteLocation(SourceLocation where, const char* message) {
    if (!where.file || !sink_) {
        return;
    }
    Put(where.file);
    Put("(");
    Put(std::to_string(where.line));
    Put(") : ");
    if (message) {
        Put(message);
    }
    Put("\n");
}
