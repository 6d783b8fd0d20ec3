#include <BitmapControls/FormText.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstring>

#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

// Bounds the recursion of ParseObject, and with it the stack. The root has depth 0, so 65 levels
// are accepted and the next one fails.
constexpr int kMaxDepth = 64;

class TParser {
 public:
  explicit TParser(std::string_view text) : FText(text) {}

  TFormNode ParseRoot() {
    SkipSpace();
    TFormNode root = ParseObject(0);
    SkipSpace();
    if (FPos != FText.size()) Fail("Text after the end of the form");
    return root;
  }

  TPropValue ParseValue() {
    TPropValue value = Value();
    SkipSpace();
    if (FPos != FText.size()) Fail("Text after the value");
    return value;
  }

  std::vector<TFormNode> ParseObjects() {
    std::vector<TFormNode> objects;
    do {
      objects.push_back(ParseObject(0));
      SkipSpace();
    } while (FPos != FText.size());
    return objects;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw EReadError(what + Here().Text()); }

  // Columns count bytes from 1: with FLineStart at 10 and FPos at 12 the column is 3.
  TTextPos Here() const { return {FLine, static_cast<int>(FPos - FLineStart) + 1}; }

  // Must be called while FPos is still on the line feed, because the next line is taken to start
  // one past it.
  void NewLine() {
    ++FLine;
    FLineStart = FPos + 1;
  }

  void SkipSpace() {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      if (c == '\n') NewLine();
      ++FPos;
    }
  }

  static bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  }

  // A dot is taken after the first character, so a path such as Font.Name is one identifier.
  std::string Ident() {
    SkipSpace();
    const size_t start = FPos;
    while (FPos < FText.size() &&
           (IsIdentChar(FText[FPos]) || (FPos > start && FText[FPos] == '.')))
      ++FPos;
    if (FPos == start || std::isdigit(static_cast<unsigned char>(FText[start])))
      Fail("Identifier expected");
    return std::string(FText.substr(start, FPos - start));
  }

  void Expect(char c) {
    SkipSpace();
    if (FPos >= FText.size() || FText[FPos] != c) Fail(std::string("'") + c + "' expected");
    ++FPos;
  }

  // Compares the whole word, so a property called EndColor is not taken for end. Only the word is
  // given back: the blanks before it stay skipped, which keeps their line ends from being counted
  // twice.
  bool PeekWord(const char* word) {
    SkipSpace();
    const size_t save = FPos;
    if (FPos < FText.size() && IsIdentChar(FText[FPos])) {
      const std::string w = Ident();
      FPos = save;
      return CompareText(w, word) == 0;
    }
    return false;
  }

  TFormNode ParseObject(int depth) {
    if (depth > kMaxDepth) Fail("Objects nested too deeply");
    TFormNode node;
    SkipSpace();
    node.Pos = Here();
    const std::string keyword = Ident();
    // Both keywords build the same kind of node and the choice is not recorded, so Format writes
    // object for either.
    if (CompareText(keyword, "object") != 0 && CompareText(keyword, "inherited") != 0)
      Fail("'object' expected");
    node.Name = Ident();
    SkipSpace();
    // "object Button1: TButton" gives a name and a class; in "object TButton" the single word is
    // the class and the name stays empty.
    if (FPos < FText.size() && FText[FPos] == ':') {
      ++FPos;
      node.ClassName = Ident();
    } else {
      node.ClassName = node.Name;
      node.Name.clear();
    }
    for (;;) {
      // The keywords are tested before a property is read, so no property can be called end,
      // object or inherited.
      if (PeekWord("end")) {
        Ident();
        return node;
      }
      if (PeekWord("object") || PeekWord("inherited")) {
        node.Children.push_back(ParseObject(depth + 1));
        continue;
      }
      SkipSpace();
      if (FPos >= FText.size()) Fail("'end' expected");
      TFormProp prop;
      prop.Pos = Here();
      prop.Path = Ident();
      Expect('=');
      prop.Value = Value();
      node.Props.push_back(std::move(prop));
    }
  }

  TPropValue Value() {
    SkipSpace();
    if (FPos >= FText.size()) Fail("Value expected");
    const char c = FText[FPos];
    if (c == '\'' || c == '#') return String();
    if (c == '{') return Binary();
    if (c == '[') return Set();
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) return Number();
    // True and False arrive here too and stay identifiers: the parser does not produce the bool
    // that FormatValue can write.
    return TIdent{Ident()};
  }

  TPropValue Number() {
    const size_t start = FPos;
    if (FText[FPos] == '-' || FText[FPos] == '+') ++FPos;
    while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])))
      ++FPos;
    // std::from_chars takes a leading minus but refuses a plus, so a plus is stepped over.
    const char* first = FText.data() + start + (FText[start] == '+');
    int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(first, FText.data() + FPos, v);
    if (ec != std::errc() || ptr != FText.data() + FPos) Fail("Invalid number");
    // Admits int32_t and uint32_t values alike, -2147483648 to 4294967295, which is why the result
    // is an int64_t.
    if (v < INT32_MIN || v > UINT32_MAX) Fail("Number out of range");
    return v;
  }

  // 'text' with '' for a quote, #n for a character by code, pieces joined with +.
  TPropValue String() {
    // Collects the pieces into one string: 'It''s'#33 gives It's! because the doubled quote adds
    // one quote and code 33 is the exclamation mark.
    std::string out;
    for (;;) {
      SkipSpace();
      if (FPos < FText.size() && FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n') Fail("Unterminated string");
          if (FText[FPos] == '\'') {
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
              out += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          out += FText[FPos++];
        }
      } else if (FPos < FText.size() && FText[FPos] == '#') {
        ++FPos;
        const size_t start = FPos;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])))
          ++FPos;
        int code = 0;
        const auto [ptr, ec] = std::from_chars(FText.data() + start, FText.data() + FPos, code);
        // A # without digits fails here as well, since from_chars then reports an error. Each code
        // adds a single byte.
        if (ec != std::errc() || code < 0 || code > 255) Fail("Invalid character code");
        out += static_cast<char>(code);
      } else {
        break;
      }
      SkipSpace();
      if (FPos < FText.size() && FText[FPos] == '+') {
        ++FPos;
        continue;
      }
      SkipSpace();
      // Pieces that touch or are parted only by blanks or line ends join without a plus, as in
      // 'a'#13#10'b'.
      if (FPos >= FText.size() || (FText[FPos] != '\'' && FText[FPos] != '#')) break;
    }
    return out;
  }

  // What each character is inside { }: a hex digit's value, a blank, or anything else.
  static constexpr uint8_t kBlank = 16, kOther = 17;
  // Digits map to their values, so a kind below 16 means a digit. The line feed is left as kOther
  // on purpose: as a blank it would be skipped without NewLine, and error positions would drift.
  static const uint8_t* HexKinds() {
    static const auto table = [] {
      std::array<uint8_t, 256> t;
      t.fill(kOther);
      for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<uint8_t>(c - '0');
      for (int c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<uint8_t>(c - 'A' + 10);
      for (int c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<uint8_t>(c - 'a' + 10);
      t[' '] = t['\t'] = t['\r'] = kBlank;
      return t;
    }();
    return table.data();
  }
  // Sixteen hex digits at p as the eight bytes they stand for, or false when any of the sixteen
  // characters is not a hex digit. Pictures are most of a description, and their lines are
  // mostly such runs: this reads them sixteen characters at a time.
  static bool SixteenDigits(const char* p, uint8_t* out) {
    // The shifts below rely on the lower byte coming first. Elsewhere Binary reads every digit
    // singly, with the same result.
    if constexpr (std::endian::native != std::endian::little) return false;
    using TChars = uint8_t __attribute__((vector_size(16)));
    using TLanes = uint64_t __attribute__((vector_size(16)));
    TChars c;
    // Copied because p need not be aligned for a vector.
    std::memcpy(&c, p, 16);
    // The subtraction wraps in unsigned bytes, so characters below '0' become large and one
    // comparison with 10 settles both ends.
    const TChars digit = c - '0';
    // Upper and lower case alike; nothing but 'A'..'F' and 'a'..'f' lands on 0..5.
    const TChars letter = (c | 0x20) - 'a';
    const auto isDigit = reinterpret_cast<TChars>(digit < 10);
    const auto isLetter = reinterpret_cast<TChars>(letter < 6);
    const auto all = reinterpret_cast<TLanes>(isDigit | isLetter);
    if ((all[0] & all[1]) != ~uint64_t{0}) return false;
    // A digit's value in each byte, the first character of a pair in the lower byte: the pair's
    // byte is the lower nibble shifted up and the next one under it, in every second byte.
    auto w = reinterpret_cast<TLanes>((digit & isDigit) | ((letter + 10) & isLetter));
    // For the pair "1F" the lane holds 0x0F01: shifted up it gives 0xF010, shifted down 0x000F,
    // and the mask keeps 0x1F.
    w = ((w << 4) | (w >> 8)) & 0x00FF00FF00FF00FFull;
    w = (w | (w >> 8)) & 0x0000FFFF0000FFFFull;
    // The four bytes of each half now lie in order in its low 32 bits; what is left above them is
    // dropped by the casts.
    w = w | (w >> 16);
    const uint32_t first = static_cast<uint32_t>(w[0]), second = static_cast<uint32_t>(w[1]);
    std::memcpy(out, &first, 4);
    std::memcpy(out + 4, &second, 4);
    return true;
  }

  TPropValue Binary() {
    ++FPos;  // {
    // Pictures make up most of a description: the digits are read through locals, into room
    // made once (at most a byte per two characters up to the closing brace).
    const char* text = FText.data();
    const size_t size = FText.size();
    // Without a closing brace the rest of the text sets the size, so the output still fits until
    // the loop reaches the end and fails.
    const size_t close = FText.find('}', FPos);
    TBinary bytes(((close == std::string::npos ? size : close) - FPos) / 2);
    uint8_t* out = bytes.data();
    const uint8_t* kinds = HexKinds();
    size_t pos = FPos;
    // The first digit of an unfinished pair, or -1. It survives blanks and line ends, so a pair
    // may be split across two lines.
    int high = -1;
    for (;;) {
      // Most of the text is runs of digits: eight bytes at a time while sixteen digits follow,
      // the rest (line ends, indents, a short last run) a character at a time.
      if (high < 0 && pos < size && kinds[static_cast<unsigned char>(text[pos])] < 16)
        while (pos + 16 <= size && SixteenDigits(text + pos, out)) {
          out += 8;
          pos += 16;
        }
      if (pos >= size) {
        FPos = pos;
        Fail("'}' expected");
      }
      const auto c = static_cast<unsigned char>(text[pos]);
      const uint8_t kind = kinds[c];
      ++pos;
      if (kind < 16) {
        if (high < 0) {
          high = kind;
        } else {
          *out++ = static_cast<uint8_t>(high << 4 | kind);
          high = -1;
        }
        continue;
      }
      if (kind == kBlank) {
        // A line's indent in one go.
        while (pos < size && kinds[static_cast<unsigned char>(text[pos])] == kBlank)
          ++pos;
        continue;
      }
      if (c == '\n') {
        // pos has already passed the line feed, but NewLine needs FPos on it.
        FPos = pos - 1;
        NewLine();
        continue;
      }
      if (c == '}') break;
      FPos = pos - 1;
      Fail("Invalid binary value");
    }
    FPos = pos;
    if (high >= 0) Fail("Odd number of hex digits");
    // Gives up the room that blanks and line ends had been counted for.
    bytes.resize(out - bytes.data());
    return bytes;
  }

  TPropValue Set() {
    ++FPos;  // [
    TSetValue set;
    for (;;) {
      SkipSpace();
      if (FPos < FText.size() && FText[FPos] == ']') {
        ++FPos;
        return set;
      }
      // A comma is required between names, and one before the closing bracket fails because Ident
      // then finds no name.
      if (!set.Names.empty()) Expect(',');
      set.Names.push_back(Ident());
    }
  }

  std::string_view FText;
  size_t FPos = 0;
  size_t FLineStart = 0;
  int FLine = 1;
};

void Format(const TFormNode& node, int depth, std::string& out) {
  const std::string indent(2 * static_cast<size_t>(depth), ' ');
  out += indent + "object " + (node.Name.empty() ? "" : node.Name + ": ") + node.ClassName + "\n";
  for (const TFormProp& prop : node.Props) {
    const std::string text = FormatValue(prop.Value);
    out += indent + "  " + prop.Path + " = ";
    // Binary lines carry the indent of their property, each copied once.
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
      out.append(text, from, at + 1 - from);
      out += indent + "  ";
    }
    out.append(text, from);
    out += '\n';
  }
  for (const TFormNode& child : node.Children)
    Format(child, depth + 1, out);
  out += indent + "end\n";
}

}  // namespace

std::string TTextPos::Text() const {
  if (Line == 0) return {};
  return " at line " + std::to_string(Line) + ", column " + std::to_string(Column);
}

TFormNode ParseFormText(std::string_view text) {
  return TParser(text).ParseRoot();
}

std::vector<TFormNode> ParseFormObjects(std::string_view text) {
  return TParser(text).ParseObjects();
}

TPropValue ParseFormValue(std::string_view text) {
  return TParser(text).ParseValue();
}

std::string FormatValue(const TPropValue& value) {
  static const char* hex = "0123456789ABCDEF";
  if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (const auto* s = std::get_if<std::string>(&value)) return QuoteString(*s);
  if (const auto* id = std::get_if<TIdent>(&value)) return id->Name;
  if (const auto* set = std::get_if<TSetValue>(&value)) {
    std::string out = "[";
    for (size_t i = 0; i < set->Names.size(); ++i)
      out += (i ? ", " : "") + set->Names[i];
    return out + "]";
  }
  // "{", each run of 32 bytes on a line of its own after two spaces, two digits a byte, "}":
  // laid out at once, since a picture's data is most of a description.
  const auto& bytes = std::get<TBinary>(value);
  constexpr size_t kLineBytes = 32;
  const size_t lines = (bytes.size() + kLineBytes - 1) / kLineBytes;
  std::string out(2 + 3 * lines + 2 * bytes.size(), ' ');
  char* at = out.data();
  *at++ = '{';
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % kLineBytes == 0) {
      *at = '\n';
      at += 3;
    }
    *at++ = hex[bytes[i] >> 4];
    *at++ = hex[bytes[i] & 15];
  }
  *at = '}';
  return out;
}

std::string FormatFormText(const TFormNode& root) {
  std::string out;
  Format(root, 0, out);
  return out;
}

}  // namespace bc
