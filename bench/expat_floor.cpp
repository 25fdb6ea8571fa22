// The floor of ADES XML input: expat alone, the file read in 256 KB blocks
// straight into its buffer, with handlers that only count the elements and
// the bytes of text. What trasel-cli takes beyond this is its own.
//   trasel-bench-expat FILE
#include <expat.h>

#include <cstdio>

namespace {

struct Counts {
    unsigned long long elements = 0;
    unsigned long long textBytes = 0;
};

void XMLCALL OnStart(void* data, const XML_Char*, const XML_Char**)
{
    ++static_cast<Counts*>(data)->elements;
}

void XMLCALL OnEnd(void*, const XML_Char*) {}

void XMLCALL OnText(void* data, const XML_Char*, int length)
{
    static_cast<Counts*>(data)->textBytes += static_cast<unsigned long long>(length);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: trasel-bench-expat FILE\n", stderr);
        return 64;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    Counts counts;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    // Each block is read straight into the parser's own buffer: no copy of
    // the document on its way.
    constexpr int kBlock = 256 * 1024;
    bool ok = true;
    for (bool last = false; ok && !last;) {
        void* buffer = XML_GetBuffer(parser, kBlock);
        const std::size_t got = buffer != nullptr ? std::fread(buffer, 1, kBlock, file) : 0;
        last = got == 0;
        ok = buffer != nullptr && XML_ParseBuffer(parser, static_cast<int>(got), last) == XML_STATUS_OK;
    }
    XML_ParserFree(parser);
    std::fclose(file);
    std::printf("%llu elements, %llu bytes of text%s\n", counts.elements, counts.textBytes,
                ok ? "" : ", not well formed");
    return ok ? 0 : 2;
}
