#pragma once
// kandilor-cli's standard output, checked. The estimate on standard output
// is the program's result: a full disk, a closed pipe or a closed stream
// that swallowed it must not end as "done". Each write is checked as it is
// made, so the reason is the system's own, caught when it happened.

#include <cstdio>
#include <iosfwd>
#include <streambuf>
#include <string>

namespace kandilor {

class TCheckedFileOutput : public std::streambuf {
public:
    explicit TCheckedFileOutput(std::FILE* File) : FFile(File) {}
    ~TCheckedFileOutput() override;
    TCheckedFileOutput(const TCheckedFileOutput&) = delete;
    TCheckedFileOutput& operator=(const TCheckedFileOutput&) = delete;

    // Writes out what is buffered and closes the file: a failed close is
    // a lost write too. The reason of the first failure, or empty when
    // everything was written.
    std::string Close();

protected:
    int_type overflow(int_type Character) override;
    std::streamsize xsputn(const char* Text, std::streamsize Count) override;
    int sync() override;

private:
    void Failed();

    std::FILE* FFile;
    // After the first failure nothing more is written: the stream is cut
    // and the rest would only land after a gap.
    bool FFailed = false;
    std::string FReason;
};

// The exit code once standard output is closed: Code, or kCliWriteFailed
// with a message on Err when done (kCliOk) but standard output lost part of
// the estimate. A failed read or bad usage keep their own codes, the
// message is written for them too.
int CloseStandardOutput(int Code, TCheckedFileOutput& Output, std::ostream& Err);

} // namespace kandilor
