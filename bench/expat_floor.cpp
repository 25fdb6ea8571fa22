// The floor of ADES XML input: expat alone, fed the file in 256 KB blocks,
// with handlers that only count the elements and the bytes of text. What
// trasel-cli takes beyond this is its own.
//   trasel-bench-expat FILE
#include <expat.h>

#include <cstdio>
#include <vector>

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
    std::vector<char> block(256 * 1024);
    bool ok = true;
    for (std::size_t got; ok && (got = std::fread(block.data(), 1, block.size(), file)) > 0;)
        ok = XML_Parse(parser, block.data(), static_cast<int>(got), 0) == XML_STATUS_OK;
    ok = ok && XML_Parse(parser, nullptr, 0, 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    std::fclose(file);
    std::printf("%llu elements, %llu bytes of text%s\n", counts.elements, counts.textBytes,
                ok ? "" : ", not well formed");
    return ok ? 0 : 2;
}
