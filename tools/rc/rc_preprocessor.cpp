/*
 * The script's preprocessor and tokenizer, and the integer expression
 * evaluator shared by #if and the statements.
 *
 * A file is read whole, its comments blanked (newlines kept, so line numbers
 * stay true), then taken line by line: a line starting with '#' is a
 * directive, any other line is tokenized and its identifiers expanded
 * through the object-like macros defined so far.
 */
#include "rc_tokens.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace rc {

// Throws rather than returns, so a caller's parse stops at the first error; the Error carries the
// token's own file and line, which for a macro expansion is the place where the macro was used.
void Fail(const Token& at, const std::string& message) { throw Error{at.file, at.line, message}; }

namespace {

// Same as Fail but for places that have a file and line and no token, such as the tokenizer and
// the comment stripper.
[[noreturn]] void failAt(const std::string& file, int line, const std::string& message)
{
    throw Error{file, line, message};
}

bool identStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool identChar(char c) { return identStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gives the value of one hexadecimal digit in either case, or -1 when the character is not one,
// which callers use to stop a digit run.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Blanks // and /* */ comments outside strings; keeps every newline.
std::string stripComments(const std::string& text, const std::string& file)
{
    std::string out = text;
    size_t i = 0;
    int line = 1;
    while (i < out.size()) {
        char c = out[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '"') {
            for (++i; i < out.size() && out[i] != '\n'; ++i) {
                if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] != '\n') {
                    ++i;
                } else if (out[i] == '"') {
                    if (i + 1 < out.size() && out[i + 1] == '"') {
                        ++i;
                    } else {
                        break;
                    }
                }
            }
            // A string must close on its own line; reaching a newline or the end of the text first
            // is an error.
            if (i >= out.size() || out[i] == '\n')
                failAt(file, line, "unterminated string");
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            // Line comments are overwritten with spaces up to, but not including, the newline.
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            // The opening line is kept so an unterminated comment is reported where it starts, not
            // at the end of the file.
            int start = line;
            out[i] = out[i + 1] = ' ';
            i += 2;
            while (i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/')) {
                // Newlines inside a block comment are kept and counted, so every later token still
                // has its true line.
                if (out[i] == '\n')
                    ++line;
                else
                    out[i] = ' ';
                ++i;
            }
            if (i >= out.size())
                failAt(file, start, "unterminated comment");
            out[i] = out[i + 1] = ' ';
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// Folder part of a path for lookups beside a file: "a/b.rc" gives "a", and a bare "b.rc" gives
// ".".
std::string dirOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Reads the whole file as bytes; answers false only when it cannot be opened.
bool readFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// Case-insensitive only on s: each character of s is lowered, so tail must be given in lowercase,
// for example "X.H" matches ".h".
bool endsWith(const std::string& s, const char* tail)
{
    std::string t = tail;
    if (s.size() < t.size())
        return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = s[s.size() - t.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != t[i])
            return false;
    }
    return true;
}

}  // namespace

// Turns one logical line into tokens that all carry the given file and line. Numbers are unsigned
// 32-bit, strings have their escapes already resolved, and any character outside identifiers,
// numbers, strings and the operator set is an error.
std::vector<Token> Tokenize(const std::string& text, const std::string& file, int line)
{
    std::vector<Token> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n') {
            ++i;
            continue;
        }
        Token t;
        t.file = file;
        t.line = line;
        if (identStart(c)) {
            size_t start = i;
            while (i < text.size() && identChar(text[i]))
                ++i;
            t.kind = Token::Ident;
            t.text = text.substr(start, i - start);
            // The L prefix is dropped without a token; the loop goes on at the quote, so L"abc"
            // tokenizes like "abc".
            if (t.text == "L" && i < text.size() && text[i] == '"')
                continue;  // L"..." is an ordinary string here
        } else if (isDigit(c)) {
            uint64_t value = 0;
            // A leading 0 means octal nowhere here: "010" is decimal 10, and only 0x or 0X
            // switches to hexadecimal, which needs at least one digit.
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                i += 2;
                if (i >= text.size() || hexValue(text[i]) < 0)
                    failAt(file, line, "malformed hexadecimal number");
                while (i < text.size() && hexValue(text[i]) >= 0) {
                    value = value * 16 + static_cast<uint64_t>(hexValue(text[i++]));
                    // The limit is checked after every digit, so the 64-bit accumulator never
                    // overflows; 0x100000000 fails on its ninth digit.
                    if (value > 0xFFFFFFFFu)
                        failAt(file, line, "number too large");
                }
            } else {
                while (i < text.size() && isDigit(text[i])) {
                    value = value * 10 + static_cast<uint64_t>(text[i++] - '0');
                    if (value > 0xFFFFFFFFu)
                        failAt(file, line, "number too large");
                }
            }
            // Any run of L, l, U and u suffixes is accepted; only L or l marks the number as long,
            // so 5UL is long and 5U is not.
            while (i < text.size() && (text[i] == 'L' || text[i] == 'l' || text[i] == 'U' ||
                                       text[i] == 'u')) {
                if (text[i] == 'L' || text[i] == 'l')
                    t.isLong = true;
                ++i;
            }
            // A number followed directly by a letter or digit, such as 12ab, is rejected instead
            // of being split into two tokens.
            if (i < text.size() && identChar(text[i]))
                failAt(file, line, "malformed number");
            t.kind = Token::Number;
            t.number = static_cast<uint32_t>(value);
        } else if (c == '"') {
            t.kind = Token::String;
            for (++i;; ++i) {
                if (i >= text.size())
                    failAt(file, line, "unterminated string");
                char s = text[i];
                // A doubled quote inside a string stands for one quote character, so "a""b"
                // becomes a"b.
                if (s == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        t.text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (s != '\\') {
                    t.text += s;
                    continue;
                }
                if (++i >= text.size())
                    failAt(file, line, "unterminated string");
                s = text[i];
                switch (s) {
                case 'n': t.text += '\n'; break;
                case 't': t.text += '\t'; break;
                case 'r': t.text += '\r'; break;
                case 'a': t.text += '\a'; break;
                case 'b': t.text += '\b'; break;
                case 'f': t.text += '\f'; break;
                case 'v': t.text += '\v'; break;
                case '\\': t.text += '\\'; break;
                case '"': t.text += '"'; break;
                case '\'': t.text += '\''; break;
                // \x takes at most two hexadecimal digits, so "\x414" is 'A' followed by '4'.
                case 'x': {
                    int v = 0, n = 0;
                    while (n < 2 && i + 1 < text.size() && hexValue(text[i + 1]) >= 0) {
                        v = v * 16 + hexValue(text[++i]);
                        ++n;
                    }
                    if (n == 0)
                        failAt(file, line, "\\x without hexadecimal digits");
                    t.text += static_cast<char>(v);
                    break;
                }
                default:
                    // Up to three octal digits; "\101" is 'A', and "\777" is 511 and is rejected
                    // as over 255.
                    if (s >= '0' && s <= '7') {
                        int v = s - '0', n = 1;
                        while (n < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
                            v = v * 8 + (text[++i] - '0');
                            ++n;
                        }
                        if (v > 255)
                            failAt(file, line, "octal escape out of range");
                        t.text += static_cast<char>(v);
                    } else {
                        failAt(file, line, std::string("unknown escape \\") + s);
                    }
                }
            }
        } else if (std::string("(),|&+-~!*/%^<>={}=").find(c) != std::string::npos) {
            t.kind = Token::Punct;
            t.text = std::string(1, c);
            ++i;
            // One character of lookahead joins pairs such as "<<" or "&&"; any other pair, such as
            // "=-", stays two tokens.
            if (i < text.size()) {
                std::string two = t.text + text[i];
                if (two == "<<" || two == ">>" || two == "<=" || two == ">=" || two == "==" ||
                    two == "!=" || two == "&&" || two == "||") {
                    t.text = two;
                    ++i;
                }
            }
        } else {
            failAt(file, line, std::string("unexpected character '") + c + "'");
        }
        out.push_back(std::move(t));
    }
    return out;
}

Preprocessor::Preprocessor(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}

void Preprocessor::Define(const std::string& name, const std::string& value)
{
    std::vector<Token> tokens = Tokenize(value, "<command line>", 0);
    macros_[name] = tokens;
}

// An absolute name is used as given; a relative one is tried beside the including file first, then
// in each include folder in order. The first candidate that opens wins, and an empty string means
// none did.
std::string Preprocessor::Resolve(const std::string& name, const std::string& from) const
{
    std::vector<std::string> candidates;
    if (!name.empty() && name[0] == '/')
        candidates.push_back(name);
    else {
        candidates.push_back(dirOf(from) + "/" + name);
        for (const std::string& dir : includeDirs_)
            candidates.push_back(dir + "/" + name);
    }
    for (const std::string& c : candidates) {
        std::ifstream probe(c, std::ios::binary);
        if (probe)
            return c;
    }
    return {};
}

std::vector<Token> Preprocessor::Run(const std::string& path)
{
    std::vector<Token> out;
    file(path, false, 0, out);
    // The end of input sits on the script's last line.
    std::string text;
    // The script is read a second time only to count its lines; the End token needs a line for
    // errors raised at the end of input.
    readFile(path, &text);
    Token end;
    end.kind = Token::End;
    end.file = path;
    end.line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (text.empty() || text.back() != '\n')
        ++end.line;
    out.push_back(end);
    return out;
}

// Expands one token through the object-like macros, recursively, because a replacement may itself
// name macros. Tokens from a replacement take the file and line of the use, so errors point at the
// script and not at the #define.
void Preprocessor::emit(const Token& t, std::vector<Token>& out, std::vector<std::string>& active)
{
    auto it = t.kind == Token::Ident ? macros_.find(t.text) : macros_.end();
    if (it == macros_.end()) {
        out.push_back(t);
        return;
    }
    // active holds the macros being expanded right now; meeting one of them again means a cycle,
    // such as #define A B with #define B A, which is reported instead of looping forever.
    for (const std::string& name : active)
        if (name == t.text)
            Fail(t, "macro " + t.text + " refers to itself");
    // Bounds the recursion for long chains of macros that do not form a cycle.
    if (active.size() > 64)
        Fail(t, "macros nested too deeply");
    active.push_back(t.text);
    for (Token part : it->second) {
        part.file = t.file;
        part.line = t.line;
        emit(part, out, active);
    }
    active.pop_back();
}

namespace {

// One entry per open #if, #ifdef or #ifndef in the file being read; the innermost is at the back.
struct Conditional {
    // Whether the enclosing region was active; a branch can be active only when this is true.
    bool parentActive;
    bool taken;   // some branch has been active
    bool active;  // this branch is active
    // Set by #else, after which a further #elif or #else is an error.
    bool seenElse;
};

// Identifier hook for #if: any name still left after macro expansion counts as 0; the name is
// consumed so parsing goes on.
int64_t definedOrZero(const Token&, const std::vector<Token>&, size_t* pos)
{
    ++*pos;
    return 0;
}

}  // namespace

// Reads one file and appends its tokens to out, recursing for #include. Macros live in macros_ and
// so carry across files, but conditionals are local: an #if must end in the file that opened it.
// With directivesOnly set, ordinary lines are dropped and only the directives act.
void Preprocessor::file(const std::string& path, bool directivesOnly, int depth, std::vector<Token>& out)
{
    std::string text;
    if (!readFile(path, &text))
        failAt(path, 0, "cannot read file");
    // Every file opened here is recorded in files_, in the order read.
    files_.push_back(path);
    text = stripComments(text, path);

    std::vector<Conditional> conditions;
    auto active = [&] { return conditions.empty() || conditions.back().active; };
    std::vector<std::string> expanding;

    size_t pos = 0;
    int line = 0;
    while (pos < text.size()) {
        ++line;
        // first is the line where a logical line starts, and it stays that line when backslash
        // continuations join later lines onto it.
        int first = line;
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string current = text.substr(pos, end - pos);
        pos = end + 1;
        // Trailing spaces and carriage returns go first, so a backslash followed by spaces or a
        // CRLF ending still continues the line.
        while (!current.empty() && (current.back() == '\r' || current.back() == ' '))
            current.pop_back();
        // pos passes text.size() after the last line, which stops a backslash on the final line
        // from reading on.
        while (!current.empty() && current.back() == '\\' && pos <= text.size()) {
            current.pop_back();
            size_t next = text.find('\n', pos);
            if (next == std::string::npos)
                next = text.size();
            current += text.substr(pos, next - pos);
            pos = next + 1;
            ++line;
        }
        size_t s = current.find_first_not_of(" \t\f\v");
        if (s == std::string::npos)
            continue;
        if (current[s] != '#') {
            // Ordinary lines count only in active regions and only in files read in full.
            if (!active() || directivesOnly)
                continue;
            for (const Token& t : Tokenize(current, path, first))
                emit(t, out, expanding);
            continue;
        }
        // The directive name and its arguments are tokenized from just after the '#', so "#
        // define" with a space also works.
        std::vector<Token> d = Tokenize(current.substr(s + 1), path, first);
        Token here;
        here.file = path;
        here.line = first;
        if (d.empty())
            continue;  // a lone '#'
        if (d[0].kind != Token::Ident)
            Fail(here, "malformed directive");
        const std::string& name = d[0].text;
        // The conditional directives come before the !active() test, so nesting is still tracked
        // inside skipped regions; there the new entry starts inactive, because on needs active().
        if (name == "ifdef" || name == "ifndef") {
            if (d.size() != 2 || d[1].kind != Token::Ident)
                Fail(here, "#" + name + " needs one name");
            bool defined = macros_.count(d[1].text) != 0;
            bool on = active() && (name == "ifdef" ? defined : !defined);
            conditions.push_back({active(), on, on, false});
        } else if (name == "if" || name == "elif") {
            // defined NAME / defined(NAME) first, then macros, then evaluate.
            std::vector<Token> expr;
            std::vector<Token> raw(d.begin() + 1, d.end());
            for (size_t i = 0; i < raw.size(); ++i) {
                // defined is replaced by 1 or 0 before macro expansion, so the name it tests is
                // not itself expanded.
                if (raw[i].kind == Token::Ident && raw[i].text == "defined") {
                    bool paren = i + 1 < raw.size() && raw[i + 1].text == "(";
                    size_t n = i + (paren ? 2 : 1);
                    if (n >= raw.size() || raw[n].kind != Token::Ident ||
                        (paren && (n + 1 >= raw.size() || raw[n + 1].text != ")")))
                        Fail(here, "malformed defined()");
                    Token v = raw[i];
                    v.kind = Token::Number;
                    v.number = macros_.count(raw[n].text) ? 1 : 0;
                    expr.push_back(v);
                    i = n + (paren ? 1 : 0);
                } else {
                    std::vector<Token> expanded;
                    emit(raw[i], expanded, expanding);
                    expr.insert(expr.end(), expanded.begin(), expanded.end());
                }
            }
            Token end;
            end.kind = Token::End;
            end.file = path;
            end.line = first;
            expr.push_back(end);
            // Evaluates the whole line and requires that nothing is left over; the End token
            // pushed above stops the evaluator at the end of the line.
            auto evaluate = [&] {
                if (expr.size() == 1)
                    Fail(here, "#" + name + " needs an expression");
                size_t at = 0;
                Evaluator ev{expr, &at};
                ev.ident = definedOrZero;  // unknown names are 0, as in C
                int64_t v = ev.Expression();
                if (expr[at].kind != Token::End)
                    Fail(expr[at], "unexpected '" + expr[at].text + "' in #" + name);
                return v != 0;
            };
            // Through the && the expression is evaluated only in an active region, so a bad
            // expression in a skipped block is not reported.
            if (name == "if") {
                bool on = active() && evaluate();
                conditions.push_back({active(), on, on, false});
            } else {
                // An #elif needs an open conditional that has not yet had its #else.
                if (conditions.empty() || conditions.back().seenElse)
                    Fail(here, "#elif without #if");
                Conditional& c = conditions.back();
                // Example: #if 0 leaves taken false, a following #elif 1 becomes active and sets
                // taken, and a later #else then finds taken set and stays inactive.
                c.active = c.parentActive && !c.taken && evaluate();
                c.taken = c.taken || c.active;
            }
        } else if (name == "else") {
            if (conditions.empty() || conditions.back().seenElse)
                Fail(here, "#else without #if");
            Conditional& c = conditions.back();
            c.seenElse = true;
            // The #else branch is active only if no earlier branch was taken and the enclosing
            // region is active.
            c.active = c.parentActive && !c.taken;
            c.taken = true;
        } else if (name == "endif") {
            if (conditions.empty())
                Fail(here, "#endif without #if");
            conditions.pop_back();
        } else if (!active()) {
            continue;
        } else if (name == "define") {
            if (d.size() < 2 || d[1].kind != Token::Ident)
                Fail(here, "#define needs a name");
            // A '(' right after the macro name in the raw text marks a function-like macro; with a
            // space before the '(' the parenthesis becomes part of the replacement.
            size_t at = current.find(d[1].text, s) + d[1].text.size();
            if (at < current.size() && current[at] == '(')
                Fail(here, "function-like macros are not supported");
            macros_[d[1].text] = std::vector<Token>(d.begin() + 2, d.end());
        } else if (name == "undef") {
            if (d.size() != 2 || d[1].kind != Token::Ident)
                Fail(here, "#undef needs one name");
            macros_.erase(d[1].text);
        } else if (name == "include") {
            std::string target;
            // The file name is taken raw from between the quotes or the angle brackets, with no
            // escape handling; both forms use the same search order.
            size_t open = current.find_first_of("\"<", s);
            if (open != std::string::npos) {
                size_t close = current.find(current[open] == '"' ? '"' : '>', open + 1);
                if (close != std::string::npos)
                    target = current.substr(open + 1, close - open - 1);
            }
            if (target.empty())
                Fail(here, "#include needs a file name");
            std::string found = Resolve(target, path);
            if (found.empty())
                Fail(here, "cannot find include file " + target);
            // Bounds the recursion, including a file that includes itself.
            if (depth >= 32)
                Fail(here, "includes nested too deeply");
            // Included .h and .c files give only their #define and other directives; any other
            // extension is read in full, statements included.
            bool onlyDirectives = endsWith(found, ".h") || endsWith(found, ".c");
            file(found, onlyDirectives, depth + 1, out);
        } else if (name == "pragma") {
            // nothing here has a meaning for resources
        } else if (name == "error") {
            // The message keeps the text after the word "error" as written on the line.
            Fail(here, "#error" + current.substr(current.find("error") + 5));
        } else {
            Fail(here, "unknown directive #" + name);
        }
    }
    // line is the last line read, so a missing #endif is reported at the end of the file that
    // opened the conditional.
    if (!conditions.empty()) {
        Token here;
        here.file = path;
        here.line = line;
        Fail(here, "missing #endif");
    }
}

int64_t Evaluator::Expression() { return binary(0); }

namespace {

// Binary operators by precedence level, lowest first.
const std::vector<std::vector<std::string>> kLevels = {
    {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
    {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"},
};

}  // namespace

// Precedence climbing: each level parses operands at the next tighter level and folds its own
// operators from left to right, so 8-2-1 gives 5; the level past the last one is unary().
int64_t Evaluator::binary(int level)
{
    if (level == static_cast<int>(kLevels.size()))
        return unary();
    int64_t left = binary(level + 1);
    for (;;) {
        // Only a Punct token of this level continues the loop; any other token, End included, ends
        // the expression for the caller to check.
        const Token& t = tokens[*pos];
        if (t.kind != Token::Punct)
            return left;
        bool found = false;
        for (const std::string& op : kLevels[static_cast<size_t>(level)])
            found = found || t.text == op;
        // With stopAtBar set, a '|' ends the expression here and is left for the caller.
        if (!found || (stopAtBar && t.text == "|"))
            return left;
        ++*pos;
        int64_t right = binary(level + 1);
        const std::string& op = t.text;
        if (op == "||") left = left || right;
        else if (op == "&&") left = left && right;
        else if (op == "|") left |= right;
        else if (op == "^") left ^= right;
        else if (op == "&") left &= right;
        else if (op == "==") left = left == right;
        else if (op == "!=") left = left != right;
        else if (op == "<") left = left < right;
        else if (op == ">") left = left > right;
        else if (op == "<=") left = left <= right;
        else if (op == ">=") left = left >= right;
        else if (op == "<<") left = (right < 0 || right > 32) ? 0 : static_cast<int64_t>(static_cast<uint64_t>(left) << right);
        else if (op == ">>") left = (right < 0 || right > 32) ? 0 : left >> right;
        else if (op == "+") left += right;
        else if (op == "-") left -= right;
        else if (op == "*") left *= right;
        else {
            if (right == 0)
                Fail(t, "division by zero");
            left = op == "/" ? left / right : left % right;
        }
        // Each step wraps to 32 bits as an unsigned value: 1-2 gives 0xFFFFFFFF, not -1, so
        // comparisons such as 1-2 < 0 come out false.
        left &= 0xFFFFFFFFLL;  // 32-bit arithmetic, kept non-negative
    }
}

// Parses a number, a parenthesized expression, a prefix operator or an identifier through the
// ident hook.
int64_t Evaluator::unary()
{
    const Token& t = tokens[*pos];
    // depth counts only nested unary calls, but every parenthesis and prefix operator passes
    // through here, so this also bounds the recursion through binary.
    if (++depth > 200)
        Fail(t, "expression nested too deeply");
    // The guard lowers depth on every exit, including one by exception.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth};
    // A long number anywhere in the expression marks the whole result long through isLong.
    if (t.kind == Token::Number) {
        ++*pos;
        isLong = isLong || t.isLong;
        return t.number;
    }
    if (t.kind == Token::Punct && t.text == "(") {
        ++*pos;
        int64_t v = binary(0);
        if (tokens[*pos].text != ")" || tokens[*pos].kind != Token::Punct)
            Fail(tokens[*pos], "expected ')'");
        ++*pos;
        return v;
    }
    if (t.kind == Token::Punct && (t.text == "-" || t.text == "~" || t.text == "!" || t.text == "+")) {
        ++*pos;
        int64_t v = unary();
        // Negation and complement are masked back to 32 bits: -1 gives 0xFFFFFFFF and ~0 gives
        // 0xFFFFFFFF; ! gives 0 or 1.
        if (t.text == "-") return (-v) & 0xFFFFFFFFLL;
        if (t.text == "~") return (~v) & 0xFFFFFFFFLL;
        if (t.text == "!") return !v;
        return v;
    }
    // The hook decides what a name means and must advance pos itself; without a hook a name is an
    // error.
    if (t.kind == Token::Ident && ident) {
        return ident(t, tokens, pos) & 0xFFFFFFFFLL;
    }
    if (t.kind == Token::End)
        Fail(t, "expected a number");
    Fail(t, "expected a number, found '" + t.text + "'");
}

}  // namespace rc
