/*
 * Tokens of a resource script after preprocessing, and the error that stops
 * a compile. Each token remembers the file and line it came from, so every
 * message can say where; a macro's tokens carry the place of its use.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc {

struct Token {
    enum Kind { Ident, Number, String, Punct, End };
    Kind kind = End;
    std::string text;      // identifier, string value (escapes done) or punctuation
    uint32_t number = 0;
    bool isLong = false;   // the number had an L suffix
    std::string file;
    int line = 0;
};

struct Error {
    std::string file;
    int line;
    std::string message;
};

[[noreturn]] void Fail(const Token& at, const std::string& message);

// Reads a script and everything it includes into one token list ending in
// an End token. Throws Error.
class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> includeDirs);
    void Define(const std::string& name, const std::string& value);
    std::vector<Token> Run(const std::string& path);
    const std::vector<std::string>& Files() const { return files_; }
    void Note(const std::string& path) { files_.push_back(path); }
    // Finds a file named by the script: beside `from`, then in the include dirs.
    std::string Resolve(const std::string& name, const std::string& from) const;

private:
    void file(const std::string& path, bool directivesOnly, int depth, std::vector<Token>& out);
    void emit(const Token& t, std::vector<Token>& out, std::vector<std::string>& active);
    std::vector<std::string> includeDirs_;
    std::map<std::string, std::vector<Token>> macros_;
    std::vector<std::string> files_;
};

// Splits one line of text into tokens. Throws Error.
std::vector<Token> Tokenize(const std::string& text, const std::string& file, int line);

// Evaluates an integer expression starting at tokens[*pos]: numbers, ( ),
// unary - ~ !, * / %, + -, << >>, comparisons, & ^ | && ||. With
// stopAtBar the expression ends before a top-level '|' (for style lists).
// Identifiers evaluate through `ident`, which must step *pos past what it
// reads (it may throw); isLong is set when a number carried an L suffix.
struct Evaluator {
    const std::vector<Token>& tokens;
    size_t* pos;
    bool stopAtBar = false;
    bool isLong = false;
    int64_t (*ident)(const Token&, const std::vector<Token>&, size_t*) = nullptr;
    int depth = 0;  // nesting of parentheses and unary operators, bounded

    int64_t Expression();

private:
    int64_t binary(int level);
    int64_t unary();
};

}  // namespace rc
