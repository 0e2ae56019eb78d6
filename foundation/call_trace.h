#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Where a failure was raised: the source file as the compiler names it and the line.
// A default-constructed location stands for "none".
struct SourceLocation {
    const char* file = nullptr;
    int line = 0;
};

#define VX_HERE (SourceLocation{__FILE__, __LINE__})

// Receives trace text; adds no line endings of its own.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void Write(std::string_view text) = 0;
};

// Appends trace text to a file, flushing each piece so a crash loses nothing.
class FileTraceSink : public TraceSink {
public:
    explicit FileTraceSink(const std::string& path);
    ~FileTraceSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view text) override;

private:
    std::FILE* file_ = nullptr;
};

// The process-wide call trace. Without a sink it writes nothing. At first use it
// attaches a FileTraceSink when the environment variable EXPLORER_TRACE_FILE names a file.
class CallTrace {
public:
    static constexpr const char* kTraceFileVariable = "EXPLORER_TRACE_FILE";

    static CallTrace& Instance();

    // Levels not above the threshold are dropped. Kinds: '!' error, '.' note,
    // '>' enter, '<' leave, 'a' framework text; any other writes only the tag.
    void Write(int level, char kind, std::string_view text);
    void WriteLocation(SourceLocation where, const char* message);

    void SetSink(std::shared_ptr<TraceSink> sink) { sink_ = std::move(sink); }
    const std::shared_ptr<TraceSink>& Sink() const { return sink_; }
    int Threshold() const { return threshold_; }
    void SetThreshold(int threshold) { threshold_ = threshold; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

private:
    CallTrace();
    void Put(std::string_view text);

    int threshold_ = 1;
    std::string tag_ = "&VXCE&";
    std::shared_ptr<TraceSink> sink_;
};
