/*
 * The statements of a resource script, compiled into resources, and the
 * resources laid out as a directory.
 *
 * Control statements take the published default styles: every control is
 * WS_CHILD | WS_VISIBLE plus its statement's own (LTEXT SS_LEFT | WS_GROUP,
 * PUSHBUTTON BS_PUSHBUTTON | WS_TABSTOP, EDITTEXT ES_LEFT | WS_BORDER |
 * WS_TABSTOP, ...). A style list ORs its terms into that default, and
 * "NOT term" takes the term's bits out again. A DIALOG without STYLE is
 * WS_POPUP | WS_BORDER | WS_SYSMENU; CAPTION adds WS_CAPTION and FONT adds
 * DS_SETFONT.
 */
#include "rc_compiler.h"

#include "rc_tokens.h"
#include "kernel/resource_directory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace rc {

namespace {

// A name the preprocessor defines before the script is read, with its value as a decimal string.
struct Constant {
    const char* name;
    uint32_t value;
};

// The published names scripts use for styles and command ids.
const Constant kConstants[] = {
    {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_TILED", 0x00000000},
    {"WS_ICONIC", 0x20000000}, {"WS_SIZEBOX", 0x00040000}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_TILEDWINDOW", 0x00CF0000}, {"WS_POPUPWINDOW", 0x80880000}, {"WS_CHILDWINDOW", 0x40000000},
    {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100},
    {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2},
    {"BS_AUTOCHECKBOX", 0x3}, {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6},
    {"BS_GROUPBOX", 0x7}, {"BS_USERBUTTON", 0x8}, {"BS_AUTORADIOBUTTON", 0x9},
    {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
    {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4},
    {"ES_UPPERCASE", 0x8}, {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40},
    {"ES_AUTOHSCROLL", 0x80}, {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400},
    {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
    {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3},
    {"SS_BLACKRECT", 0x4}, {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6}, {"SS_BLACKFRAME", 0x7},
    {"SS_GRAYFRAME", 0x8}, {"SS_WHITEFRAME", 0x9}, {"SS_USERITEM", 0xA}, {"SS_SIMPLE", 0xB},
    {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_NOPREFIX", 0x80},
    {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3},
    {"CBS_OWNERDRAWFIXED", 0x10}, {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40},
    {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
    {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
    {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
    {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
    {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
    {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_STANDARD", 0x00A00003},
    {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1},
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6},
    {"IDNO", 7}, {"WM_USER", 0x400},
};

// WS_CHILD | WS_VISIBLE, the base of every control's style.
constexpr uint32_t kChildVisible = 0x40000000 | 0x10000000;
// The same bits as WS_TABSTOP, WS_GROUP and WS_BORDER in the table above.
constexpr uint32_t kTabStop = 0x00010000, kGroup = 0x00020000, kBorder = 0x00800000;

// Standard resource type numbers.
constexpr uint16_t kBitmap = 2, kIcon = 3, kDialog = 5, kString = 6, kRcData = 10;

// One compiled resource. where is the token at its name, used to point at the first copy in the
// duplicate message; the string blocks built in Run leave it default.
struct Resource {
    platform::ResourceId type;
    platform::ResourceId name;
    std::vector<uint8_t> bytes;
    Token where;
};

// Little-endian; only the low 16 bits of v are kept.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low word first, so the four bytes are little-endian.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Written with a terminating zero and no length byte, unlike the length-prefixed names in the
// directory's pool.
void putString(std::vector<uint8_t>& out, const std::string& s)
{
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

// ASCII letters only; other bytes are unchanged.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Memory flags are accepted and ignored; only identifiers spelled in capitals match.
bool isMemoryFlag(const Token& t)
{
    static const char* flags[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                  "PURE", "IMPURE", "SHARED", "NONSHARED"};
    if (t.kind != Token::Ident)
        return false;
    for (const char* f : flags)
        if (t.text == f)
            return true;
    return false;
}

// The Evaluator's handler for an identifier: any name the preprocessor left unreplaced is reported
// as an error at that token.
int64_t unknownName(const Token& t, const std::vector<Token>&, size_t*)
{
    Fail(t, "unknown name " + t.text + " (not #defined)");
}

// Recursive descent over the preprocessed tokens. pos_ is the only cursor; each statement method
// consumes exactly its own tokens and leaves pos_ on the next statement.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, Preprocessor& pp) : t_(tokens), pp_(pp) {}
    std::vector<Resource> Run();

private:
    // Reads past the end are clamped to the last token, so looking ahead never leaves the vector.
    const Token& peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    // The cursor does not move past the End token, so repeated calls at the end keep answering it.
    const Token& next()
    {
        const Token& t = peek();
        if (t.kind != Token::End)
            ++pos_;
        return t;
    }
    bool isPunct(const char* p) const { return peek().kind == Token::Punct && peek().text == p; }
    bool isWord(const char* w) const { return peek().kind == Token::Ident && peek().text == w; }
    void expectComma(const char* what)
    {
        if (!isPunct(","))
            Fail(peek(), std::string("expected ',' before ") + what);
        ++pos_;
    }
    void skipComma()
    {
        if (isPunct(","))
            ++pos_;
    }
    // BEGIN/END and braces are interchangeable, and a block may open with one and close with the
    // other.
    bool atBegin() const { return isWord("BEGIN") || isPunct("{"); }
    bool atEnd() const { return isWord("END") || isPunct("}"); }
    void expectBegin()
    {
        if (!atBegin())
            Fail(peek(), "expected BEGIN");
        ++pos_;
    }
    void skipMemoryFlags()
    {
        while (isMemoryFlag(peek()))
            ++pos_;
    }

    int64_t number(const char* what, bool* isLong = nullptr);
    int16_t coordinate(const char* what);
    uint16_t word(const char* what);
    uint32_t style(uint32_t initial);
    platform::ResourceId id(const char* what);
    std::string fileName();
    std::vector<uint8_t> readFile(const Token& at, const std::string& name);

    void stringTable(std::map<uint16_t, std::pair<std::string, Token>>& strings);
    std::vector<uint8_t> dialog();
    void control(const std::string& kind, std::vector<uint8_t>& items, const Token& at);
    std::vector<uint8_t> data();
    std::vector<uint8_t> bitmap(const Token& at, const std::string& name);
    std::vector<uint8_t> icon(const Token& at, const std::string& name);

    const std::vector<Token>& t_;
    Preprocessor& pp_;
    size_t pos_ = 0;
};

// The Evaluator moves pos_ across the whole expression. An End or string token is refused first.
// isLong, when asked for, reports the Evaluator's long flag, which data() uses to choose 32 bits.
int64_t Parser::number(const char* what, bool* isLong)
{
    if (peek().kind == Token::End || peek().kind == Token::String)
        Fail(peek(), std::string("expected ") + what);
    Evaluator ev{t_, &pos_};
    ev.ident = unknownName;
    int64_t v = ev.Expression();
    if (isLong)
        *isLong = ev.isLong;
    return v;
}

// The value is cut to 32 bits and must then lie in -32768 to 65535, so both signed and unsigned
// 16-bit spellings pass: 40000 is kept as the bits 0x9C40 and -1 as 0xFFFF.
int16_t Parser::coordinate(const char* what)
{
    const Token& at = peek();
    int64_t v = number(what);
    int32_t s = static_cast<int32_t>(static_cast<uint32_t>(v));
    if (s < -32768 || s > 65535)
        Fail(at, std::string(what) + " out of range");
    return static_cast<int16_t>(static_cast<uint16_t>(s));
}

// The same range check, read as unsigned: -1 gives 65535.
uint16_t Parser::word(const char* what) { return static_cast<uint16_t>(coordinate(what)); }

// Terms are separated by '|', each an expression that stops at '|'. They apply left to right into
// initial: from WS_CHILD | WS_VISIBLE, "WS_BORDER | NOT WS_VISIBLE" gives 0x40800000.
uint32_t Parser::style(uint32_t initial)
{
    uint32_t value = initial;
    for (;;) {
        bool negate = isWord("NOT");
        if (negate)
            ++pos_;
        Evaluator ev{t_, &pos_};
        ev.stopAtBar = true;
        ev.ident = unknownName;
        uint32_t term = static_cast<uint32_t>(ev.Expression());
        value = negate ? (value & ~term) : (value | term);
        if (!isPunct("|"))
            return value;
        ++pos_;
    }
}

// Identifiers and strings become names of 1 to 255 characters; numbers and expressions that start
// with '(' or '-' become numbers, checked only against 65535 at the top.
platform::ResourceId Parser::id(const char* what)
{
    const Token& t = peek();
    if (t.kind == Token::Ident || t.kind == Token::String) {
        if (t.text.empty() || t.text.size() > 255)
            Fail(t, std::string(what) + " must have 1 to 255 characters");
        ++pos_;
        return platform::ResourceId::Name(t.text);
    }
    if (t.kind == Token::Number || isPunct("(") || isPunct("-")) {
        int64_t v = number(what);
        if (v > 0xFFFF)
            Fail(t, std::string(what) + " must be 0 to 65535");
        return platform::ResourceId::Number(static_cast<uint16_t>(v));
    }
    Fail(t, std::string("expected ") + what);
}

std::string Parser::fileName()
{
    const Token& t = next();
    if (t.kind != Token::String || t.text.empty())
        Fail(t, "expected a quoted file name");
    return t.text;
}

// Resolve looks the name up from the file of the token that named it, and answers empty when
// nothing is found. The file is noted as a dependency only once it has been read.
std::vector<uint8_t> Parser::readFile(const Token& at, const std::string& name)
{
    std::string found = pp_.Resolve(name, at.file);
    if (found.empty())
        Fail(at, "cannot find file " + name);
    std::ifstream in(found, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // A read that stopped at end of file is fine; any other stream failure is an error.
    if (!in.good() && !in.eof())
        Fail(at, "cannot read file " + name);
    std::string text = s.str();
    pp_.Note(found);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Each statement is either a STRINGTABLE, whose entries gather into one map across all tables, or
// "NAME TYPE ...". The string blocks are built only after every other resource, so they come last.
std::vector<Resource> Parser::Run()
{
    std::vector<Resource> out;
    std::map<uint16_t, std::pair<std::string, Token>> strings;
    while (peek().kind != Token::End) {
        if (isWord("STRINGTABLE")) {
            ++pos_;
            stringTable(strings);
            continue;
        }
        Resource r;
        r.where = peek();
        r.name = id("a resource name");
        const Token& type = peek();
        if (type.kind == Token::End)
            Fail(type, "expected a resource type after the name");
        // Only an identifier can be a keyword; a string or number here is taken by id() below as a
        // custom type.
        std::string keyword = type.kind == Token::Ident ? type.text : std::string();
        if (keyword == "DIALOG") {
            ++pos_;
            r.type = platform::ResourceId::Number(kDialog);
            r.bytes = dialog();
        } else if (keyword == "BITMAP" || keyword == "ICON") {
            ++pos_;
            skipMemoryFlags();
            const Token& at = peek();
            std::string name = fileName();
            r.type = platform::ResourceId::Number(keyword == "BITMAP" ? kBitmap : kIcon);
            r.bytes = keyword == "BITMAP" ? bitmap(at, name) : icon(at, name);
        } else if (keyword == "MENU" || keyword == "ACCELERATORS" || keyword == "CURSOR" ||
                   keyword == "DIALOGEX" || keyword == "VERSIONINFO" || keyword == "FONT" ||
                   keyword == "MENUEX" || keyword == "MESSAGETABLE") {
            // These known types are refused outright instead of being taken as custom types.
            Fail(type, keyword + " resources are not supported");
        } else {
            if (keyword == "RCDATA") {
                ++pos_;
                r.type = platform::ResourceId::Number(kRcData);
            } else {
                // Any other identifier becomes a named type and a number a numbered one; after the
                // memory flags the data comes from a BEGIN block or a quoted file.
                r.type = id("a resource type");
            }
            skipMemoryFlags();
            if (atBegin()) {
                r.bytes = data();
            } else {
                const Token& at = peek();
                r.bytes = readFile(at, fileName());
            }
        }
        // Same type and same name as an earlier resource is an error; Matches compares the two
        // ids.
        for (const Resource& other : out)
            if (other.type.Matches(r.type) && other.name.Matches(r.name))
                Fail(r.where, "duplicate resource (the first is at line " +
                                  std::to_string(other.where.line) + " of " + other.where.file + ")");
        out.push_back(std::move(r));
    }
    // String table blocks: strings 16n to 16n + 15 make block n + 1.
    std::map<uint32_t, std::vector<uint8_t>> blocks;
    // 4096 blocks of 16 cover ids 0 to 65535. Block n holds ids 16n to 16n + 15 and is named n +
    // 1: id 37 lands in block 2, named 3, at slot 5. Blocks without any string are skipped.
    for (uint32_t block = 0; block < 4096; ++block) {
        bool any = false;
        for (uint32_t i = 0; i < 16 && !any; ++i)
            any = strings.count(static_cast<uint16_t>(block * 16 + i)) != 0;
        if (!any)
            continue;
        Resource r;
        r.type = platform::ResourceId::Number(kString);
        r.name = platform::ResourceId::Number(static_cast<uint16_t>(block + 1));
        // A block always has 16 entries, each a length byte and its text; a missing id is a lone 0
        // byte. The length fits one byte because stringTable refuses strings over 255.
        for (uint32_t i = 0; i < 16; ++i) {
            auto it = strings.find(static_cast<uint16_t>(block * 16 + i));
            std::string s = it == strings.end() ? std::string() : it->second.first;
            r.bytes.push_back(static_cast<uint8_t>(s.size()));
            r.bytes.insert(r.bytes.end(), s.begin(), s.end());
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Entries are an id, an optional comma and a quoted string. An id already used in any earlier
// table is an error; the token at the id is kept for the line in that message.
void Parser::stringTable(std::map<uint16_t, std::pair<std::string, Token>>& strings)
{
    skipMemoryFlags();
    expectBegin();
    while (!atEnd()) {
        const Token& at = peek();
        if (at.kind == Token::End)
            Fail(at, "STRINGTABLE without END");
        int64_t n = number("a string id");
        if (n > 0xFFFF)
            Fail(at, "string id must be 0 to 65535");
        skipComma();
        const Token& s = next();
        if (s.kind != Token::String)
            Fail(s, "expected a quoted string");
        if (s.text.size() > 255)
            Fail(s, "string longer than 255 characters");
        uint16_t key = static_cast<uint16_t>(n);
        auto it = strings.find(key);
        if (it != strings.end())
            Fail(at, "duplicate string id " + std::to_string(n) + " (the first is at line " +
                         std::to_string(it->second.second.line) + ")");
        strings[key] = {s.text, at};
    }
    // Steps over END.
    ++pos_;
}

// Reads "x, y, width, height", then options up to BEGIN, then control statements up to END, and
// lays out the header followed by the controls.
std::vector<uint8_t> Parser::dialog()
{
    skipMemoryFlags();
    int16_t x = coordinate("x");
    expectComma("y");
    int16_t y = coordinate("y");
    expectComma("width");
    int16_t cx = coordinate("width");
    expectComma("height");
    int16_t cy = coordinate("height");

    // The default style; STYLE replaces it entirely, since its list starts from 0.
    uint32_t dialogStyle = 0x80000000 | 0x00800000 | 0x00080000;  // WS_POPUP | WS_BORDER | WS_SYSMENU
    bool hasCaption = false, hasFont = false;
    std::string caption, face, className;
    uint16_t pointSize = 0;
    bool hasMenu = false;
    platform::ResourceId menu;
    // Reaching End here is caught below, since the End token is not an identifier.
    while (!atBegin()) {
        const Token& option = next();
        if (option.kind != Token::Ident)
            Fail(option, "expected BEGIN or a dialog option");
        if (option.text == "STYLE") {
            dialogStyle = style(0);
        } else if (option.text == "CAPTION") {
            const Token& s = next();
            if (s.kind != Token::String)
                Fail(s, "expected a quoted caption");
            caption = s.text;
            hasCaption = true;
        } else if (option.text == "FONT") {
            pointSize = word("a point size");
            expectComma("the face name");
            const Token& s = next();
            if (s.kind != Token::String)
                Fail(s, "expected a quoted face name");
            face = s.text;
            hasFont = true;
        } else if (option.text == "CLASS") {
            const Token& s = next();
            if (s.kind != Token::String || s.text.empty())
                Fail(s, "expected a quoted class name");
            className = s.text;
        } else if (option.text == "MENU") {
            menu = id("a menu name");
            hasMenu = true;
        } else if (option.text == "EXSTYLE") {
            Fail(option, "EXSTYLE has no place in a 16-bit dialog");
        } else {
            Fail(option, "unknown dialog option " + option.text);
        }
    }
    // Caption and font bits are added after the options are all read, whatever order STYLE came
    // in. DS_SETFONT is taken out when there is no FONT, even when STYLE named it, since the font
    // fields are written only with FONT.
    if (hasCaption)
        dialogStyle |= 0x00C00000;  // WS_CAPTION
    if (hasFont)
        dialogStyle |= 0x40;  // DS_SETFONT
    else
        dialogStyle &= ~0x40u;
    // Steps over BEGIN.
    ++pos_;

    std::vector<uint8_t> items;
    int count = 0;
    while (!atEnd()) {
        const Token& at = next();
        if (at.kind != Token::Ident)
            Fail(at, "expected a control statement or END");
        control(at.text, items, at);
        // The count is stored in one byte, so the 256th control is refused.
        if (++count > 255)
            Fail(at, "a dialog holds at most 255 controls");
    }
    ++pos_;

    // Header layout: style (32 bits), control count (1 byte), x, y, width and height (16 bits
    // each), menu (a 0 byte for none, 0xFF and a number, or a name), class string, caption string,
    // then point size and face only with FONT, then the controls.
    std::vector<uint8_t> out;
    put32(out, dialogStyle);
    out.push_back(static_cast<uint8_t>(count));
    put16(out, static_cast<uint16_t>(x));
    put16(out, static_cast<uint16_t>(y));
    put16(out, static_cast<uint16_t>(cx));
    put16(out, static_cast<uint16_t>(cy));
    if (!hasMenu) {
        out.push_back(0);
    } else if (menu.isNumber) {
        out.push_back(0xFF);
        put16(out, menu.number);
    } else {
        putString(out, menu.name);
    }
    putString(out, className);
    putString(out, caption);
    if (hasFont) {
        put16(out, pointSize);
        putString(out, face);
    }
    out.insert(out.end(), items.begin(), items.end());
    return out;
}

// Class bytes of the predefined control classes.
int predefinedClass(const std::string& name)
{
    std::string u = upper(name);
    if (u == "BUTTON") return 0x80;
    if (u == "EDIT") return 0x81;
    if (u == "STATIC") return 0x82;
    if (u == "LISTBOX") return 0x83;
    if (u == "SCROLLBAR") return 0x84;
    if (u == "COMBOBOX") return 0x85;
    return 0;
}

// Table-driven: a kind's class byte and default style come from the table, and a class byte of 0
// marks CONTROL, which names its class and style itself.
void Parser::control(const std::string& kind, std::vector<uint8_t>& items, const Token& at)
{
    struct Kind {
        const char* name;
        int classByte;      // 0: CONTROL names its class
        uint32_t style;     // besides WS_CHILD | WS_VISIBLE
        bool hasText;
    };
    static const Kind kinds[] = {
        {"CONTROL", 0, 0, true},
        {"LTEXT", 0x82, 0x0 | kGroup, true},
        {"CTEXT", 0x82, 0x1 | kGroup, true},
        {"RTEXT", 0x82, 0x2 | kGroup, true},
        {"PUSHBUTTON", 0x80, 0x0 | kTabStop, true},
        {"DEFPUSHBUTTON", 0x80, 0x1 | kTabStop, true},
        {"CHECKBOX", 0x80, 0x2 | kTabStop, true},
        {"AUTOCHECKBOX", 0x80, 0x3 | kTabStop, true},
        {"RADIOBUTTON", 0x80, 0x4 | kTabStop, true},
        {"AUTORADIOBUTTON", 0x80, 0x9 | kTabStop, true},
        {"GROUPBOX", 0x80, 0x7, true},
        {"EDITTEXT", 0x81, 0x0 | kBorder | kTabStop, false},
        {"LISTBOX", 0x83, 0x1 | kBorder, false},  // LBS_NOTIFY
        {"COMBOBOX", 0x85, 0x1 | kTabStop, false},
        {"ICON", 0x82, 0x3, true},
    };
    const Kind* k = nullptr;
    // Statement names match exactly, so only capitals are recognised.
    for (const Kind& candidate : kinds)
        if (kind == candidate.name)
            k = &candidate;
    if (!k)
        Fail(at, "unknown control statement " + kind);

    bool textIsNumber = false;
    uint16_t textNumber = 0;
    std::string text;
    // A string or identifier is the text; anything else is a number, written as 0xFF and a word.
    if (k->hasText) {
        const Token& t = peek();
        if (t.kind == Token::String || t.kind == Token::Ident) {
            text = t.text;
            ++pos_;
        } else {
            textIsNumber = true;
            textNumber = word("the control text");
        }
        expectComma("the control id");
    }
    uint16_t controlId = word("the control id");
    int classByte = k->classByte;
    std::string className;
    uint32_t controlStyle = kChildVisible | k->style;
    int16_t x, y, cx = 0, cy = 0;
    // CONTROL takes text, id, class, style, x, y, width, height; its style is required and starts
    // from WS_CHILD | WS_VISIBLE alone.
    if (classByte == 0) {
        expectComma("the class");
        const Token& c = next();
        if ((c.kind != Token::String && c.kind != Token::Ident) || c.text.empty())
            Fail(c, "expected a class name");
        className = c.text;
        classByte = predefinedClass(className);
        expectComma("the style");
        controlStyle = style(kChildVisible);
        expectComma("x");
        x = coordinate("x");
        expectComma("y");
        y = coordinate("y");
        expectComma("width");
        cx = coordinate("width");
        expectComma("height");
        cy = coordinate("height");
    } else {
        expectComma("x");
        x = coordinate("x");
        expectComma("y");
        y = coordinate("y");
        // Only ICON may stop after x and y, leaving width and height 0.
        bool iconSize = kind != "ICON" || isPunct(",");
        if (iconSize) {
            expectComma("width");
            cx = coordinate("width");
            expectComma("height");
            cy = coordinate("height");
        }
        // An optional trailing style is ORed into the kind's default, and NOT terms take bits out
        // of it.
        if (isPunct(",")) {
            ++pos_;
            controlStyle = style(controlStyle);
        }
    }
    // A further comma is an error, so the next token must begin the next statement or END.
    if (isPunct(","))
        Fail(peek(), "too many arguments for " + kind);

    // Control layout: x, y, width, height and id (16 bits each), style (32 bits), class byte or
    // class string, text (0xFF and a number, or a string), then a 0 byte for the count of extra
    // bytes.
    put16(items, static_cast<uint16_t>(x));
    put16(items, static_cast<uint16_t>(y));
    put16(items, static_cast<uint16_t>(cx));
    put16(items, static_cast<uint16_t>(cy));
    put16(items, controlId);
    put32(items, controlStyle);
    if (classByte)
        items.push_back(static_cast<uint8_t>(classByte));
    else
        putString(items, className);
    if (textIsNumber) {
        items.push_back(0xFF);
        put16(items, textNumber);
    } else {
        putString(items, text);
    }
    items.push_back(0);  // no extra bytes
}

// Strings are copied without a terminator; numbers take 16 bits, or 32 when written long. Commas
// between items are optional.
std::vector<uint8_t> Parser::data()
{
    expectBegin();
    std::vector<uint8_t> out;
    while (!atEnd()) {
        const Token& at = peek();
        if (at.kind == Token::End)
            Fail(at, "data block without END");
        if (at.kind == Token::String) {
            out.insert(out.end(), at.text.begin(), at.text.end());
            ++pos_;
        } else {
            bool isLong = false;
            int64_t v = number("a number or a string", &isLong);
            if (isLong) {
                put32(out, static_cast<uint32_t>(v));
            } else {
                // The same range as coordinate: 65535 and -1 (stored as 0xFFFF) fit, 65536 does
                // not.
                int32_t s = static_cast<int32_t>(static_cast<uint32_t>(v));
                if (s < -32768 || s > 65535)
                    Fail(at, "value does not fit 16 bits; write it with an L suffix for 32 bits");
                put16(out, static_cast<uint16_t>(s));
            }
        }
        skipComma();
    }
    ++pos_;
    return out;
}

// Little-endian; callers make sure four bytes follow at.
uint32_t get32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Drops the 14-byte file header and keeps the info header and everything after it. The file must
// hold at least 26 bytes so that the read at 14 is in range; the header size must be 12 or at
// least 40 and lie within the file.
std::vector<uint8_t> Parser::bitmap(const Token& at, const std::string& name)
{
    std::vector<uint8_t> file = readFile(at, name);
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        Fail(at, name + " is not a bitmap file");
    uint32_t header = get32(file, 14);
    if ((header != 12 && header < 40) || header > file.size() - 14)
        Fail(at, name + " has a malformed bitmap header");
    return std::vector<uint8_t>(file.begin() + 14, file.end());
}

// Checks the 6-byte icon directory (reserved 0, type 1, a nonzero count) and takes only the first
// image. Its directory entry starts at 6: the size at 14, the offset at 18.
std::vector<uint8_t> Parser::icon(const Token& at, const std::string& name)
{
    std::vector<uint8_t> file = readFile(at, name);
    if (file.size() < 6 + 16 || file[0] || file[1] || file[2] != 1 || file[3] || (!file[4] && !file[5]))
        Fail(at, name + " is not an icon file");
    uint32_t size = get32(file, 6 + 8);
    uint32_t offset = get32(file, 6 + 12);
    // The checks run in this order so that the read at offset is reached only when at least 40
    // bytes lie there.
    if (offset > file.size() || size > file.size() - offset || size < 40 || get32(file, offset) != 40)
        Fail(at, name + " has a malformed first image (only BITMAPINFOHEADER images are taken)");
    return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size);
}

// Lays resources out as a directory; types keep the order of their first
// resource in the script.
std::vector<uint8_t> writeDirectory(const std::vector<Resource>& resources)
{
    std::vector<platform::ResourceId> types;
    for (const Resource& r : resources) {
        bool seen = false;
        for (const platform::ResourceId& t : types)
            seen = seen || t.Matches(r.type);
        if (!seen)
            types.push_back(r.type);
    }
    // Grouped by type, keeping script order within each type, so each type's entries are
    // contiguous, as the first/count pairs of the type table need.
    std::vector<const Resource*> ordered;
    for (const platform::ResourceId& t : types)
        for (const Resource& r : resources)
            if (r.type.Matches(t))
                ordered.push_back(&r);

    std::vector<uint8_t> pool;  // strings and data, placed after the tables
    // Where the pool starts, once the header and both tables are counted.
    size_t poolStart = platform::kResourceHeaderSize + types.size() * platform::kResourceTypeEntrySize +
                       ordered.size() * platform::kResourceEntrySize;
    // A number stands as itself; a name is appended to the pool as a length byte and its
    // characters, and its word is the string flag ORed with that absolute offset. A name used
    // twice gets two copies.
    auto idWord = [&](const platform::ResourceId& id) -> uint32_t {
        if (id.isNumber)
            return id.number;
        uint32_t at = static_cast<uint32_t>(poolStart + pool.size());
        pool.push_back(static_cast<uint8_t>(id.name.size()));
        pool.insert(pool.end(), id.name.begin(), id.name.end());
        return platform::kResourceStringFlag | at;
    };

    std::vector<uint8_t> tables;
    size_t first = 0;
    // Each type entry: its id word, the index of its first entry, and its count.
    for (const platform::ResourceId& t : types) {
        size_t count = 0;
        for (const Resource* r : ordered)
            count += r->type.Matches(t) ? 1 : 0;
        put32(tables, idWord(t));
        put32(tables, static_cast<uint32_t>(first));
        put32(tables, static_cast<uint32_t>(count));
        first += count;
    }
    for (const Resource* r : ordered) {
        put32(tables, idWord(r->name));
        // The name's string goes into the pool first; zeros are then added until the offset is a
        // multiple of 4, and the data starts there.
        while ((poolStart + pool.size()) % 4)
            pool.push_back(0);
        put32(tables, static_cast<uint32_t>(poolStart + pool.size()));
        put32(tables, static_cast<uint32_t>(r->bytes.size()));
        pool.insert(pool.end(), r->bytes.begin(), r->bytes.end());
    }

    // Header: the 4 magic bytes, version and type count (16 bits each), entry count and total size
    // (32 bits each).
    std::vector<uint8_t> out(platform::kResourceMagic, platform::kResourceMagic + 4);
    put16(out, platform::kResourceVersion);
    put16(out, static_cast<uint32_t>(types.size()));
    put32(out, static_cast<uint32_t>(ordered.size()));
    put32(out, static_cast<uint32_t>(poolStart + pool.size()));
    out.insert(out.end(), tables.begin(), tables.end());
    out.insert(out.end(), pool.begin(), pool.end());
    return out;
}

}  // namespace

bool CompileScript(const std::string& scriptPath, const Options& options, Result* result)
{
    // The outputs are cleared, so a failure never leaves an earlier directory in result.
    result->directory.clear();
    result->dependencies.clear();
    result->error.clear();
    Preprocessor pp(options.includeDirs);
    try {
        // The published constants are defined first and the command line's -D names after them.
        for (const Constant& c : kConstants)
            pp.Define(c.name, std::to_string(c.value));
        for (const auto& [name, value] : options.defines)
            pp.Define(name, value);
        std::vector<Token> tokens = pp.Run(scriptPath);
        Parser parser(tokens, pp);
        std::vector<Resource> resources = parser.Run();
        result->directory = writeDirectory(resources);
    } catch (const Error& e) {
        result->error = e.file + ":" + std::to_string(e.line) + ": " + e.message;
        // The files read so far are reported on failure as well.
        result->dependencies = pp.Files();
        return false;
    }
    result->dependencies = pp.Files();
    return true;
}

std::string DirectoryAsCpp(const std::vector<uint8_t>& directory)
{
    // The section attribute puts the array where the platform reads the module's resources, and
    // used keeps it from being dropped while nothing refers to it.
    std::string out =
        "// Written by tools/rc: the module's resource directory, in the section\n"
        "// the platform reads from the module file.\n"
        "__attribute__((section(\".umbrix_rsrc\"), used, aligned(16)))\n"
        "static const unsigned char umbrix_resource_directory[] = {";
    // Room for the line break with its indent, three digits, a comma and the terminator.
    char buf[16];
    for (size_t i = 0; i < directory.size(); ++i) {
        // The bytes are written in decimal, 20 to a line.
        std::snprintf(buf, sizeof buf, "%s%u,", i % 20 == 0 ? "\n    " : "", directory[i]);
        out += buf;
    }
    out += "\n};\n";
    return out;
}

}  // namespace rc
