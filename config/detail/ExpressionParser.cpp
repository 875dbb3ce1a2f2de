/*
 * Turns a condition text into a tree of nodes without evaluating it. The tokenizer hands out one
 * token at a time, and the parser chooses its path from the current token alone, never backing up.
 * Each precedence level reads its operands through the next tighter one, from ParseOr down to
 * ParsePrimary, where a parenthesis starts again at ParseOr. A fault in either stage is thrown as
 * Error with an offset into the text, so no partial tree comes out.
 */
#include "config/detail/ExpressionParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/FloatText.h"

namespace expression {
namespace {

enum class TokenKind { End, Number, String, Name, Keyword, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;     // as written; a name without brackets, a text without quotes
    std::string keyword;  // a keyword in upper case
    Value number;
    std::size_t offset = 0;
};

// A word listed here, in any letter case, cannot be a plain name: a name spelled Like has to be
// written [Like]. Entries must be in upper case because Word compares the upper-cased word with
// them.
constexpr std::string_view kKeywords[] = {"AND", "OR", "NOT", "TRUE", "FALSE", "NULL", "IN", "IS", "LIKE", "BETWEEN"};

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string TitleCase(std::string_view upper) {
    std::string out(upper);
    for (std::size_t i = 1; i < out.size(); ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

// The cast keeps bytes above 127 from reaching isalpha as negative values, for which its behaviour
// is undefined.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

[[noreturn]] void Fail(std::size_t offset, const std::string& what) {
    throw Error(what + " at offset " + std::to_string(offset));
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // The first character alone decides the kind. A sign is not part of a number: "-5" is the
    // symbol "-" and the number 5, joined later by ParseUnary. Once the text is used up, each
    // further call returns End.
    Token Next() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        Token t;
        t.offset = pos_;
        if (pos_ >= text_.size()) return t;
        char c = text_[pos_];
        if (IsDigit(c)) return Number(t);
        if (c == '\'') return String(t);
        if (c == '[') return BracketName(t);
        if (IsNameStart(c)) return Word(t);
        return Symbol(t);
    }

private:
    Token Number(Token t) {
        std::size_t start = pos_;
        bool fractional = false;
        SkipDigits();
        if (Peek() == '.') {
            ++pos_;
            // A digit has to follow the point, so "1." is an error; ".5" is one too, as no token
            // starts with a point.
            if (!IsDigit(Peek())) Fail(pos_, "expected digits after '.'");
            SkipDigits();
            fractional = true;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!IsDigit(Peek())) Fail(pos_, "expected digits in the exponent");
            SkipDigits();
            // An exponent makes the number a double even when its value is whole: 1e3 is 1000.0,
            // not an integer.
            fractional = true;
        }
        std::string_view digits = text_.substr(start, pos_ - start);
        t.kind = TokenKind::Number;
        t.text = std::string(digits);
        if (fractional) {
            // from_chars ignores the process locale, so a comma locale cannot change the reading.
            double d = 0;
            auto [end, ec] = engine::FloatFromChars(digits.data(), digits.data() + digits.size(), d);
            if (ec != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(d))
                Fail(start, "number out of range '" + t.text + "'");
            t.number = d;
            return t;
        }
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec != std::errc{} || end != digits.data() + digits.size())
            Fail(start, "integer too large '" + t.text + "'");
        // 2147483647 stays 32-bit and 2147483648 becomes 64-bit. As the sign is a separate token,
        // -2147483648 ends up as Negate over a 64-bit literal.
        if (v <= std::numeric_limits<std::int32_t>::max())
            t.number = static_cast<std::int32_t>(v);
        else
            t.number = v;
        return t;
    }

    Token String(Token t) {
        ++pos_;
        std::string value;
        for (;;) {
            if (pos_ >= text_.size()) Fail(t.offset, "unterminated text");
            char c = text_[pos_++];
            // A doubled quote stands for one: in 'it''s' the first of the pair is read, the second
            // skipped and a single quote added, giving it's. A quote followed by anything else
            // closes the text, so '' is an empty text.
            if (c == '\'') {
                if (Peek() != '\'') break;
                ++pos_;
            }
            value += c;
        }
        t.kind = TokenKind::String;
        t.text = std::move(value);
        return t;
    }

    Token BracketName(Token t) {
        // The name runs to the first "]", which cannot be escaped. Spaces and keywords lose their
        // meaning inside, so [Is Null] is one name.
        std::size_t close = text_.find(']', pos_ + 1);
        if (close == std::string_view::npos) Fail(t.offset, "unterminated name in brackets");
        t.kind = TokenKind::Name;
        t.text = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
        if (t.text.empty()) Fail(t.offset, "empty name in brackets");
        pos_ = close + 1;
        return t;
    }

    Token Word(Token t) {
        std::size_t start = pos_;
        while (pos_ < text_.size() && IsNamePart(text_[pos_])) ++pos_;
        t.text = std::string(text_.substr(start, pos_ - start));
        std::string upper = Upper(t.text);
        if (std::find(std::begin(kKeywords), std::end(kKeywords), upper) != std::end(kKeywords)) {
            t.kind = TokenKind::Keyword;
            t.keyword = std::move(upper);
        } else {
            t.kind = TokenKind::Name;
        }
        return t;
    }

    Token Symbol(Token t) {
        static constexpr std::string_view kTwo[] = {"<>", "<=", ">="};
        // Two-character symbols are tried first; otherwise "<=" would come out as "<" and "=".
        for (std::string_view s : kTwo) {
            if (text_.substr(pos_, 2) == s) {
                pos_ += 2;
                t.kind = TokenKind::Symbol;
                t.text = std::string(s);
                return t;
            }
        }
        char c = text_[pos_];
        if (std::string_view("(),=<>+-*/%").find(c) == std::string_view::npos)
            Fail(pos_, std::string("unexpected character '") + c + "'");
        ++pos_;
        t.kind = TokenKind::Symbol;
        t.text = std::string(1, c);
        return t;
    }

    // Gives '\0' at the end of the text, which matches no digit, sign or quote, so callers need no
    // bounds check.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void SkipDigits() {
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A leaf has height 1 and a parent one more than its tallest child, so Not over a name has height
// 2. The heights have to be read before the children are moved into the node.
Node Make(Op op, std::vector<Node> children, std::size_t offset) {
    Node n;
    n.op = op;
    for (const Node& c : children) n.height = std::max(n.height, c.height + 1);
    if (n.height > kMaxHeight) Fail(offset, "expression nested too deeply");
    n.children = std::move(children);
    return n;
}

class Parser {
public:
    // Loads the first token, so current_ is valid before any Parse method runs; a fault in that
    // token is thrown from here. The text is only viewed and has to outlive the parser.
    explicit Parser(std::string_view text) : tokens_(text) { Advance(); }

    Node ParseAll() {
        Node root = ParseOr();
        if (current_.kind != TokenKind::End) Fail(current_.offset, "unexpected " + Describe(current_));
        return root;
    }

private:
    // Counts the parser's own recursion (parentheses, prefix operators), which the tree height alone
    // would only catch after the stack was already spent.
    struct DepthGuard {
        // Parentheses add no node: "((1))" has tree height 1 but reaches depth 3, one for each
        // ParseOr entered.
        explicit DepthGuard(Parser& p) : parser(p) {
            if (++parser.depth_ > kMaxHeight) Fail(parser.current_.offset, "expression nested too deeply");
        }
        ~DepthGuard() { --parser.depth_; }
        Parser& parser;
    };

    // The operator of one level at the current token, if there is one.
    auto Keyword(std::string_view keyword, Op op) {
        return [this, keyword, op]() -> std::optional<Op> {
            if (current_.kind == TokenKind::Keyword && current_.keyword == keyword) return op;
            return std::nullopt;
        };
    }
    template <std::size_t N>
    auto Symbols(const std::pair<std::string_view, Op> (&ops)[N]) {
        return [this, &ops]() -> std::optional<Op> {
            if (current_.kind != TokenKind::Symbol) return std::nullopt;
            for (const auto& [symbol, op] : ops)
                if (symbol == current_.text) return op;
            return std::nullopt;
        };
    }

    // operand (operator operand)* of one level, as one flat chain read in a loop.
    template <class Match>
    Node ParseChain(Match match, Node (Parser::*operand)()) {
        Node first = (this->*operand)();
        std::optional<Op> op = match();
        // Without an operator the operand passes through unwrapped, so a plain "1" crosses all the
        // levels and is still a single leaf.
        if (!op) return first;
        Node chain;
        chain.op = Op::Chain;
        chain.children.push_back(std::move(first));
        std::size_t at = current_.offset;
        for (; op; op = match()) {
            at = current_.offset;
            Advance();
            // Operator i stands before child i + 1, so there is one more child than operators. "1
            // + 2 - 3" gives children 1, 2, 3, operators Add, Subtract and height 2; more terms
            // would not raise it.
            chain.chain.push_back(*op);
            chain.children.push_back((this->*operand)());
        }
        for (const Node& c : chain.children) chain.height = std::max(chain.height, c.height + 1);
        if (chain.height > kMaxHeight) Fail(at, "expression nested too deeply");
        return chain;
    }

    Node ParseOr() {
        DepthGuard guard(*this);
        return ParseChain(Keyword("OR", Op::Or), &Parser::ParseAnd);
    }

    Node ParseAnd() { return ParseChain(Keyword("AND", Op::And), &Parser::ParseNot); }

    // Not binds looser than a comparison and tighter than And: "Not a = 1 And b" reads as (Not (a
    // = 1)) And b. Tighter levels do not accept it, so "1 + Not a" is an error.
    Node ParseNot() {
        if (auto at = AcceptKeyword("NOT")) {
            DepthGuard guard(*this);
            return Make(Op::Not, One(ParseNot()), *at);
        }
        return ParseIs();
    }

    Node ParseIs() {
        Node left = ParseInLike();
        // Each Is wraps everything read so far. Repeated tests use no parser depth because this is
        // a loop, but each adds to the height and so meets the limit in Make.
        while (auto at = AcceptKeyword("IS")) {
            bool negated = AcceptKeyword("NOT").has_value();
            ExpectKeyword("NULL");
            left = Make(negated ? Op::IsNotNull : Op::IsNull, One(std::move(left)), *at);
        }
        return left;
    }

    Node ParseInLike() {
        Node left = ParseBetween();
        for (;;) {
            if (auto at = AcceptKeyword("IN")) {
                std::vector<Node> children = One(std::move(left));
                ExpectSymbol("(");
                // Each list item is a full expression, and at least one is required: "a In ()"
                // fails at the ")". The tested value stays children[0].
                do children.push_back(ParseOr());
                while (AcceptSymbol(","));
                ExpectSymbol(")");
                left = Make(Op::In, std::move(children), *at);
            } else if (auto like = AcceptKeyword("LIKE")) {
                left = Make(Op::Like, Pair(std::move(left), ParseBetween()), *like);
            } else {
                return left;
            }
        }
    }

    Node ParseBetween() {
        Node left = ParseComparison();
        while (auto at = AcceptKeyword("BETWEEN")) {
            std::vector<Node> children = One(std::move(left));
            // The bounds are read at comparison level, which does not take And. In "x Between 1
            // And 5 And y" the first And therefore separates the bounds, and the second is left
            // for ParseAnd.
            children.push_back(ParseComparison());
            ExpectKeyword("AND");
            children.push_back(ParseComparison());
            left = Make(Op::Between, std::move(children), *at);
        }
        return left;
    }

    Node ParseComparison() {
        static const std::pair<std::string_view, Op> kOps[] = {
            {"=", Op::Equal},      {"<>", Op::NotEqual},  {"<", Op::Less},
            {">", Op::Greater},    {"<=", Op::LessEqual}, {">=", Op::GreaterEqual},
        };
        return ParseChain(Symbols(kOps), &Parser::ParseAdditive);
    }

    Node ParseAdditive() {
        static const std::pair<std::string_view, Op> kOps[] = {{"+", Op::Add}, {"-", Op::Subtract}};
        return ParseChain(Symbols(kOps), &Parser::ParseModulo);
    }

    // Modulo binds looser than * and /, unlike in C++: "10 % 2 * 3" groups as 10 % (2 * 3), which
    // is 4, not as (10 % 2) * 3, which is 0.
    Node ParseModulo() {
        static const std::pair<std::string_view, Op> kOps[] = {{"%", Op::Modulo}};
        return ParseChain(Symbols(kOps), &Parser::ParseMultiplicative);
    }

    Node ParseMultiplicative() {
        static const std::pair<std::string_view, Op> kOps[] = {{"*", Op::Multiply}, {"/", Op::Divide}};
        return ParseChain(Symbols(kOps), &Parser::ParseUnary);
    }

    Node ParseUnary() {
        if (current_.kind == TokenKind::Symbol && (current_.text == "-" || current_.text == "+")) {
            Op op = current_.text == "-" ? Op::Negate : Op::Plus;
            std::size_t at = current_.offset;
            Advance();
            DepthGuard guard(*this);
            return Make(op, One(ParseUnary()), at);
        }
        return ParsePrimary();
    }

    Node ParsePrimary() {
        Token t = current_;
        // Starts as a Null literal of height 1, which is why the Null keyword has nothing to set
        // below.
        Node n;
        switch (t.kind) {
            case TokenKind::Number:
                n.literal = t.number;
                break;
            case TokenKind::String:
                n.literal = t.text;
                break;
            case TokenKind::Name:
                n.op = Op::Name;
                n.name = t.text;
                break;
            case TokenKind::Keyword:
                if (t.keyword == "TRUE" || t.keyword == "FALSE")
                    n.literal = t.keyword == "TRUE";
                else if (t.keyword != "NULL")
                    Fail(t.offset, "unexpected " + Describe(t));
                break;
            case TokenKind::Symbol:
                if (t.text != "(") Fail(t.offset, "unexpected " + Describe(t));
                {
                    Advance();
                    Node inner = ParseOr();
                    ExpectSymbol(")");
                    // Returns directly because ExpectSymbol has already moved past the ")"; the
                    // Advance after the switch would swallow one more token.
                    return inner;
                }
            case TokenKind::End:
                Fail(t.offset, "unexpected end of text");
        }
        Advance();
        return n;
    }

    static std::vector<Node> One(Node a) {
        std::vector<Node> v;
        v.push_back(std::move(a));
        return v;
    }
    static std::vector<Node> Pair(Node a, Node b) {
        std::vector<Node> v = One(std::move(a));
        v.push_back(std::move(b));
        return v;
    }

    static std::string Describe(const Token& t) {
        switch (t.kind) {
            case TokenKind::End:
                return "end of text";
            case TokenKind::String:
                return "text '" + t.text + "'";
            case TokenKind::Name:
                return "name '" + t.text + "'";
            default:
                return "'" + t.text + "'";
        }
    }

    // Consumes the keyword only on a match and returns its offset. Callers test the optional, not
    // the number, because a keyword at the very start has offset 0 and still counts as found.
    std::optional<std::size_t> AcceptKeyword(std::string_view keyword) {
        if (current_.kind != TokenKind::Keyword || current_.keyword != keyword) return std::nullopt;
        std::size_t at = current_.offset;
        Advance();
        return at;
    }
    bool AcceptSymbol(std::string_view symbol) {
        if (current_.kind != TokenKind::Symbol || current_.text != symbol) return false;
        Advance();
        return true;
    }
    void ExpectKeyword(std::string_view keyword) {
        if (!AcceptKeyword(keyword))
            Fail(current_.offset, "expected '" + TitleCase(keyword) + "' but found " + Describe(current_));
    }
    void ExpectSymbol(std::string_view symbol) {
        if (!AcceptSymbol(symbol))
            Fail(current_.offset, "expected '" + std::string(symbol) + "' but found " + Describe(current_));
    }
    // Overwrites the current token, so callers first save any offset or text they still need.
    // Tokenizer errors surface here, while the parser is still finishing the token before.
    void Advance() { current_ = tokens_.Next(); }

    Tokenizer tokens_;
    Token current_;
    int depth_ = 0;
};

}  // namespace

Node Parse(std::string_view text) { return Parser(text).ParseAll(); }

}  // namespace expression
