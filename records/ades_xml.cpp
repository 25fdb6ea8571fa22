#include "records/ades_xml.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textconv/textconv.h"

namespace trasel::records {
namespace {

// A field's text beyond this is no ADES value: the record is refused
// rather than its text held, however long it runs.
constexpr std::size_t kMostFieldBytes = 1024;

// expat holds a token it has not seen the end of (a name, an attribute, a
// comment) and scans it again with every piece that follows: a token longer
// than this is refused before that costs time and memory without end.
constexpr std::uint64_t kMostPendingBytes = 1024 * 1024;

// ADES nests five deep (ades, obsBlock, obsData, optical, ra); a document
// nested far deeper is refused before its open elements fill the memory.
constexpr std::size_t kMostDepth = 64;

// The child elements of an observation that are read (kFields).
constexpr std::size_t kFieldCount = 19;

// The observation being read. Its texts go straight into its record; the
// four names it may go by are kept apart until the observation ends.
struct OpenObservation {
    AdesRecord Record;  // its Type, Line and ElementNumber set at its start
    std::string PermId, ProvId, ArtSat, TrkSub;
    std::uint32_t Seen = 0;  // a bit per field of kFields, set at its first element's end
    std::string Error;
    bool TextTooLong = false;                       // an optical one is then unreadable, even without its ra or dec
    std::array<std::string*, kFieldCount> Texts{};  // per field of kFields: where its text goes

    OpenObservation();
    OpenObservation(const OpenObservation&) = delete;
    OpenObservation& operator=(const OpenObservation&) = delete;

    void Reset();
};

// Where a field's text goes.
template <auto Name>
std::string& OwnText(OpenObservation& observation)
{
    return observation.*Name;
}
template <auto Text>
std::string& RecordText(OpenObservation& observation)
{
    return observation.Record.*Text;
}
template <auto Text>
std::string& ObserverText(OpenObservation& observation)
{
    return observation.Record.Observer.*Text;
}

// The observation's child elements that are read, and where their text goes.
struct FieldName {
    std::string_view Name;  // its length known: no strlen in the lookup
    std::string& (*Text)(OpenObservation&);
};
constexpr std::array<FieldName, kFieldCount> kFields = {{
    {"permID", &OwnText<&OpenObservation::PermId>},
    {"provID", &OwnText<&OpenObservation::ProvId>},
    {"artSat", &OwnText<&OpenObservation::ArtSat>},
    {"trkSub", &OwnText<&OpenObservation::TrkSub>},
    {"mode", &RecordText<&AdesRecord::Mode>},
    {"stn", &RecordText<&AdesRecord::Station>},
    {"obsTime", &RecordText<&AdesRecord::ObsTime>},
    {"ra", &RecordText<&AdesRecord::Ra>},
    {"dec", &RecordText<&AdesRecord::Dec>},
    {"deprecated", &RecordText<&AdesRecord::Deprecated>},
    {"sys", &ObserverText<&AdesObserverTexts::Sys>},
    {"ctr", &ObserverText<&AdesObserverTexts::Ctr>},
    {"pos1", &ObserverText<&AdesObserverTexts::Pos1>},
    {"pos2", &ObserverText<&AdesObserverTexts::Pos2>},
    {"pos3", &ObserverText<&AdesObserverTexts::Pos3>},
    {"rmsRA", &ObserverText<&AdesObserverTexts::RmsRa>},
    {"rmsDec", &ObserverText<&AdesObserverTexts::RmsDec>},
    {"mag", &ObserverText<&AdesObserverTexts::Mag>},
    {"band", &ObserverText<&AdesObserverTexts::Band>},
}};

static_assert(kFields.size() <= 32, "a field's bit in OpenObservation::Seen");

constexpr std::uint32_t Bit(std::size_t field)
{
    return std::uint32_t{1} << field;
}

OpenObservation::OpenObservation()
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        Texts[i] = &kFields[i].Text(*this);
}

// Empty again for the next observation, its texts keeping their room.
// Only the fields the last one held have text to clear.
void OpenObservation::Reset()
{
    for (; Seen != 0; Seen &= Seen - 1)
        Texts[static_cast<std::size_t>(std::countr_zero(Seen))]->clear();
    Error.clear();
    TextTooLong = false;
}

// Whether the element's name (NUL-terminated, as the parser gives it) is
// `expected`: compared in place, as every child of every observation is
// looked up.
bool NameIs(const char* name, std::string_view expected)
{
    for (const char c : expected)
        if (*name++ != c)
            return false;
    return *name == '\0';
}

// Whether the element's name is that of kFields[Field]: compared a
// character at a time in code made for that name, stopping at the first
// that differs (so never past the name's end).
template <std::size_t Field>
constexpr bool IsFieldName(const char* name)
{
    return [name]<std::size_t... At>(std::index_sequence<At...>)
    {
        return ((name[At] == kFields[Field].Name[At]) && ...) && name[sizeof...(At)] == '\0';
    }
    (std::make_index_sequence<kFields[Field].Name.size()>{});
}

// The first of Fields whose name the element has, or kFieldCount.
template <std::size_t... Fields>
constexpr std::size_t FirstFieldNamed(const char* name)
{
    std::size_t found = kFieldCount;
    (void)((IsFieldName<Fields>(name) ? (found = Fields, true) : false) || ...);
    return found;
}

consteval std::size_t FieldIndex(std::string_view name)
{
    std::size_t index = 0;
    while (kFields.at(index).Name != name)  // past the end: not a field, and no constant
        ++index;
    return index;
}

// A child element's field (an index into kFields, kFieldCount for none):
// told by its first letter, then compared with the names that begin with
// it. Every child of every observation is looked up.
constexpr std::size_t FieldNamed(const char* name)
{
    switch (name[0]) {
    case 'a':
        return FirstFieldNamed<FieldIndex("artSat")>(name);
    case 'b':
        return FirstFieldNamed<FieldIndex("band")>(name);
    case 'c':
        return FirstFieldNamed<FieldIndex("ctr")>(name);
    case 'd':
        return FirstFieldNamed<FieldIndex("dec"), FieldIndex("deprecated")>(name);
    case 'm':
        return FirstFieldNamed<FieldIndex("mode"), FieldIndex("mag")>(name);
    case 'o':
        return FirstFieldNamed<FieldIndex("obsTime")>(name);
    case 'p':
        return FirstFieldNamed<FieldIndex("permID"), FieldIndex("provID"), FieldIndex("pos1"), FieldIndex("pos2"),
                               FieldIndex("pos3")>(name);
    case 'r':
        return FirstFieldNamed<FieldIndex("ra"), FieldIndex("rmsRA"), FieldIndex("rmsDec")>(name);
    case 's':
        return FirstFieldNamed<FieldIndex("stn"), FieldIndex("sys")>(name);
    case 't':
        return FirstFieldNamed<FieldIndex("trkSub")>(name);
    default:
        return kFieldCount;
    }
}

// Each field is found by its own name, and only by it.
static_assert([] {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (FieldNamed(kFields[i].Name.data()) != i)
            return false;
    return FieldNamed("astCat") == kFieldCount && FieldNamed("r") == kFieldCount && FieldNamed("rab") == kFieldCount &&
           FieldNamed("") == kFieldCount;
}());

std::optional<AdesObservationType> ObservationType(const char* name)
{
    if (NameIs(name, "optical"))
        return AdesObservationType::Optical;
    if (NameIs(name, "offset"))
        return AdesObservationType::Offset;
    if (NameIs(name, "occultation"))
        return AdesObservationType::Occultation;
    if (NameIs(name, "radar"))
        return AdesObservationType::Radar;
    return std::nullopt;
}

// What an open element is to the reader.
enum class Role : unsigned char {
    Container,    // ades, or an obsData in an obsBlock: holds observations and obsBlocks
    Block,        // an obsBlock: holds obsData
    Observation,  // optical, offset, occultation or radar
    Field,        // a child of an observation whose text is read
    Other,        // passed over with all it holds
};

// The role of an element that is no observation (those are told first).
Role RoleOf(Role parent, const char* name)
{
    switch (parent) {
    case Role::Container:
        return NameIs(name, "obsBlock") ? Role::Block : Role::Other;
    case Role::Block:
        return NameIs(name, "obsData") ? Role::Container : Role::Other;
    case Role::Observation:  // told by Start, which keeps the field it finds
    case Role::Field:
    case Role::Other:
        break;
    }
    return Role::Other;
}

// The roles of the open elements, innermost last; never deeper than
// kMostDepth, which Start refuses before a push.
class RoleStack {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    Role back() const { return roles_[size_ - 1]; }
    void push_back(Role role) { roles_[size_++] = role; }
    void pop_back() { --size_; }

private:
    std::array<Role, kMostDepth> roles_{};
    std::size_t size_ = 0;
};

bool IsUtf8Name(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "utf-8" || name == "utf8";
}

}  // namespace

struct AdesXmlReader::State {
    explicit State(std::function<void(AdesRecord&&)> each) : Each(std::move(each)) {}

    std::function<void(AdesRecord&&)> Each;
    XML_Parser Parser = nullptr;
    std::exception_ptr Failure;  // what a handler met; the parse is stopped
    std::string FirstBytes;      // held until two are known, to tell UTF-16
    bool Begun = false;
    RoleStack Open;
    std::array<std::size_t, 4> Counts{};  // per AdesObservationType
    OpenObservation Observation;
    std::size_t Field = kFieldCount;   // the field whose text is being read (an index into kFields)
    std::string* FieldText = nullptr;  // where the field's text goes
    std::string SpareText;
    std::uint64_t FedBytes = 0;  // given to the parser so far

    std::size_t Line() const { return static_cast<std::size_t>(XML_GetCurrentLineNumber(Parser)); }

    // Stops the parse with an error that Feed or Finish will throw.
    void Stop(std::exception_ptr failure)
    {
        if (!Failure)
            Failure = std::move(failure);
        XML_StopParser(Parser, XML_FALSE);
    }
    [[gnu::cold]] void Refuse(const std::string& message)
    {
        Stop(std::make_exception_ptr(AdesInputError("line " + std::to_string(Line()), message)));
    }
    [[gnu::cold]] void RefuseDepth() { Refuse("elements nested more than " + std::to_string(kMostDepth) + " deep"); }

    void Start(const char* name)
    {
        // An observation's child is looked up once: its field, or nothing.
        if (!Open.empty() && Open.back() == Role::Observation) {
            if (Open.size() >= kMostDepth)
                return RefuseDepth();
            const std::size_t field = FieldNamed(name);
            Open.push_back(field != kFieldCount ? Role::Field : Role::Other);
            if (field != kFieldCount) {
                Field = field;
                // The text goes straight to its field; a second element of
                // the same name, an error, to a spare.
                FieldText = (Observation.Seen & Bit(field)) == 0 ? Observation.Texts[field] : &SpareText;
                FieldText->clear();
                // Text is handed over only inside a field: the blanks between
                // elements cost no call.
                XML_SetCharacterDataHandler(Parser, &State::OnText);
            }
            return;
        }
        StartOutsideObservation(name);
    }

    void StartOutsideObservation(const char* name)
    {
        if (Open.empty()) {
            if (!NameIs(name, "ades"))
                return Refuse("the root element is '" + std::string(name) + "', not 'ades'");
            Open.push_back(Role::Container);
            return;
        }
        if (Open.size() >= kMostDepth)
            return RefuseDepth();
        const Role parent = Open.back();
        const std::optional<AdesObservationType> type =
            parent == Role::Container ? ObservationType(name) : std::nullopt;
        if (!type) {
            Open.push_back(RoleOf(parent, name));
            return;
        }
        Open.push_back(Role::Observation);
        const std::size_t number = ++Counts[static_cast<std::size_t>(*type)];
        Observation.Reset();
        Observation.Record.Type = *type;
        Observation.Record.Line = Line();
        Observation.Record.ElementNumber = number;
    }

    void Text(std::string_view text)
    {
        if (Field == kFieldCount || Open.back() != Role::Field)
            return;
        if (FieldText->size() + text.size() > kMostFieldBytes)
            return NoteTextTooLong();
        FieldText->append(text);
    }
    [[gnu::cold]] void NoteTextTooLong()
    {
        if (!Observation.TextTooLong)
            Observation.Error =
                std::string(kFields[Field].Name) + " text over " + std::to_string(kMostFieldBytes) + " bytes";
        Observation.TextTooLong = true;
    }
    [[gnu::cold]] void NoteSecondElement()
    {
        if (Observation.Error.empty())
            Observation.Error = "two " + std::string(kFields[Field].Name) + " elements";
    }

    void End()
    {
        const Role role = Open.back();
        Open.pop_back();
        if (role == Role::Field) {
            XML_SetCharacterDataHandler(Parser, nullptr);
            // The first of two elements of one name holds; the second is an error.
            if ((Observation.Seen & Bit(Field)) == 0) {
                Observation.Seen |= Bit(Field);
                TrimInPlace(*FieldText);
            } else {
                NoteSecondElement();
            }
            Field = kFieldCount;
        } else if (role == Role::Observation) {
            EndObservation();
        }
    }

    // Out of End, which runs for every element: only an observation's end
    // reads its texts and hands it on.
    [[gnu::noinline]] void EndObservation()
    {
        AdesRecord& record = Observation.Record;
        record.Designation =
            FirstDesignation(Observation.PermId, Observation.ProvId, Observation.ArtSat, Observation.TrkSub);
        ReadAdesRecordTexts(record);
        const bool unreadable = record.Kind == AdesRecordKind::Position ||
                                (Observation.TextTooLong && record.Type == AdesObservationType::Optical);
        if (!Observation.Error.empty() && unreadable) {
            record.Kind = AdesRecordKind::Invalid;
            record.Reason = Observation.Error;
        }
        Each(std::move(record));
    }

    // An exception must not cross expat's C frames: it is kept and the parse stopped.
    template <class Action>
    static void Guarded(void* data, Action&& action)
    {
        State& state = *static_cast<State*>(data);
        if (state.Failure)
            return;
        try {
            action(state);
        } catch (...) {
            state.Stop(std::current_exception());
        }
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char**)
    {
        Guarded(data, [name](State& state) { state.Start(name); });
    }
    static void OnEnd(void* data, const XML_Char*)
    {
        Guarded(data, [](State& state) { state.End(); });
    }
    static void OnText(void* data, const XML_Char* text, int length)
    {
        Guarded(data, [=](State& state) { state.Text(std::string_view(text, static_cast<std::size_t>(length))); });
    }
    static void OnDeclaration(void* data, const XML_Char*, const XML_Char* encoding, int)
    {
        Guarded(data, [encoding](State& state) {
            if (encoding != nullptr && !IsUtf8Name(encoding))
                state.Refuse(std::string("the XML document declares encoding '") + encoding +
                             "'; ADES files are read in UTF-8");
        });
    }
    // Entities are what a hostile document would expand or fetch; ADES uses none.
    static void OnEntityDeclaration(void* data, const XML_Char* name, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*)
    {
        Guarded(data, [name](State& state) {
            state.Refuse(std::string("the document declares the entity '") + name + "'; entities are not read");
        });
    }

    void Parse(std::string_view bytes, bool last)
    {
        do {
            const std::size_t length = std::min<std::size_t>(bytes.size(), INT_MAX / 2);
            const bool final = last && length == bytes.size();
            Parsed(XML_Parse(Parser, bytes.data(), static_cast<int>(length), final ? XML_TRUE : XML_FALSE), length);
            bytes.remove_prefix(length);
        } while (!bytes.empty());
    }

    // What the parser made of `length` more bytes: its failure or a
    // handler's thrown, a token pending too long refused.
    void Parsed(XML_Status status, std::size_t length)
    {
        if (Failure)
            std::rethrow_exception(Failure);
        if (status != XML_STATUS_OK)
            throw AdesInputError("line " + std::to_string(Line()),
                                 std::string("malformed XML: ") + XML_ErrorString(XML_GetErrorCode(Parser)));
        // Outside a handler the parser's place is just past the last
        // token it has read whole: what follows is held, pending.
        FedBytes += length;
        const auto parsedTo = static_cast<std::uint64_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(Parser)));
        if (FedBytes - parsedTo > kMostPendingBytes)
            throw AdesInputError("line " + std::to_string(Line()), "a name, attribute or comment runs over " +
                                                                       std::to_string(kMostPendingBytes / 1024) +
                                                                       " KiB; no ADES document holds one");
    }

    // The first two bytes tell a UTF-16 document by its byte order mark.
    void Begin(bool last)
    {
        if (FirstBytes.starts_with("\xFE\xFF") || FirstBytes.starts_with("\xFF\xFE"))
            throw AdesInputError("line 1", "the XML document is in UTF-16; ADES files are read in UTF-8");
        Begun = true;
        Parse(FirstBytes, last);
    }
};

AdesXmlReader::AdesXmlReader(std::function<void(AdesRecord&&)> each) : state_(std::make_unique<State>(std::move(each)))
{
    // The document is read as UTF-8 whatever it declares (a declaration of
    // another encoding is refused); names are taken as written, without
    // namespace processing, and no external entity is ever loaded.
    state_->Parser = XML_ParserCreate("UTF-8");
    if (state_->Parser == nullptr)
        throw std::bad_alloc();
    XML_SetUserData(state_->Parser, state_.get());
    XML_SetElementHandler(state_->Parser, &State::OnStart, &State::OnEnd);
    XML_SetXmlDeclHandler(state_->Parser, &State::OnDeclaration);
    XML_SetEntityDeclHandler(state_->Parser, &State::OnEntityDeclaration);
}

AdesXmlReader::~AdesXmlReader()
{
    XML_ParserFree(state_->Parser);
}

void AdesXmlReader::Feed(std::string_view piece)
{
    State& state = *state_;
    if (!state.Begun) {
        const std::size_t taken = std::min(piece.size(), 2 - state.FirstBytes.size());
        state.FirstBytes.append(piece.substr(0, taken));
        piece.remove_prefix(taken);
        if (state.FirstBytes.size() < 2)
            return;
        state.Begin(false);
    }
    if (!piece.empty())
        state.Parse(piece, false);
}

bool AdesXmlReader::FeedRead(const std::function<std::size_t(char*, std::size_t)>& read)
{
    State& state = *state_;
    if (!state.Begun) {
        // The first two bytes go through Feed: they tell UTF-16 before the
        // parser sees any.
        std::array<char, 2> first{};
        const std::size_t got = read(first.data(), 2 - state.FirstBytes.size());
        if (got == 0) {
            Finish();
            return false;
        }
        Feed({first.data(), got});
        return true;
    }
    void* buffer = XML_GetBuffer(state.Parser, static_cast<int>(kReadBytes));
    if (buffer == nullptr)
        throw std::bad_alloc();
    const std::size_t got = read(static_cast<char*>(buffer), kReadBytes);
    state.Parsed(XML_ParseBuffer(state.Parser, static_cast<int>(got), got == 0 ? XML_TRUE : XML_FALSE), got);
    return got != 0;
}

void AdesXmlReader::Finish()
{
    State& state = *state_;
    if (!state.Begun)
        state.Begin(true);
    else
        state.Parse({}, true);
}

void ReadAdesXml(std::string_view document, const std::function<void(AdesRecord&&)>& each)
{
    AdesXmlReader reader(each);
    reader.Feed(document);
    reader.Finish();
}

std::vector<AdesRecord> ReadAdesXml(std::string_view document)
{
    std::vector<AdesRecord> records;
    ReadAdesXml(document, [&](AdesRecord&& record) { records.push_back(std::move(record)); });
    return records;
}

}  // namespace trasel::records
