/*
 * Converts class settings to and from a one-line code, and a whole class to and from its JSON
 * text. Writing is direct string building; reading goes from JsonReader to a Json tree, then
 * through Members, which checks an object's names before its values are looked up. The JSON states
 * the settings twice, as the code and as separate members, and ReadClassJson accepts a class when
 * both agree. The model of a variant has one parser, ParseModelCode, which serves the code and the
 * JSON alike. Failures are returned as text rather than thrown.
 */
#include "trace/ClassFile.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "trace/Decimal.h"
#include "trace/Quiz.h"
#include "trace/Unicode.h"

namespace vorlik::trace {

namespace {

using detail::Say;

/// The fields of the settings code after the version, in order: a letter and where it goes.
struct CodeField {
  // Kept in lower case, because ParseSettingsCode lowers the input's letter before comparing.
  char Letter;
  std::uint32_t Min;
  std::uint32_t Max;
};

// The position in this table is also the index that FieldOf takes and the place in the written
// code, so the table and FieldOf must change together.
constexpr std::array<CodeField, 6> kCodeFields = {{
    {'n', kParamSpecs[0].Min, kParamSpecs[0].Max},
    {'d', kParamSpecs[1].Min, kParamSpecs[1].Max},
    {'m', kParamSpecs[2].Min, kParamSpecs[2].Max},
    {'s', kParamSpecs[3].Min, kParamSpecs[3].Max},
    {'q', kMinQuestions, kMaxQuestions},
    {'r', 1, kU32Max},
}};

// Maps a position in kCodeFields to the setting it stands for, as a reference so that one function
// serves both reading and writing. Any index above 4 lands on Runs.
std::uint32_t& FieldOf(ClassSettings& s, std::size_t i) {
  switch (i) {
  case 0:
    return s.Params.ProcessCount;
  case 1:
    return s.Params.MaxDuration;
  case 2:
    return s.Params.MemorySize;
  case 3:
    return s.Params.MaxSegmentSize;
  case 4:
    return s.Questions;
  default:
    return s.Runs;
  }
}

// Changes ASCII letters and nothing else, so the result does not depend on the locale, and bytes
// of UTF-8 text pass through as they are.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Reads plain digits without sign, blanks or leading zeros, so a number has one spelling: "0" is
// read, "007" is not. On failure v keeps its old value.
bool ParseU32(std::string_view s, std::uint32_t& v) {
  // Ten digits are enough for 4294967295 and keep the sum below at 9999999999 or less, far from
  // overflowing 64 bits; the range is then tested once, after the loop.
  if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) {
    return false;
  }
  std::uint64_t x = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') {
      return false;
    }
    x = x * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (x > kU32Max) {
    return false;
  }
  v = static_cast<std::uint32_t>(x);
  return true;
}

// Lets a parser report and return in one statement; callers that don't want the reason pass a null
// error.
std::optional<ClassSettings> Refuse(std::string* error, std::string why) {
  if (error != nullptr) {
    *error = std::move(why);
  }
  return std::nullopt;
}

void AppendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out.append("\\u00");
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
}

struct JsonMember;

/// A JSON value of the kinds class.json uses: objects, arrays, strings and integers.
struct Json {
  // Kind tells which of the members below holds the value; the others stay empty or zero.
  enum class Type { Object, Array, String, Number } Kind = Type::Number;
  std::vector<JsonMember> Members; // a vector may hold a type not yet complete; a pair may not
  std::vector<Json> Items;
  std::string Text;
  // JsonReader stores nothing above 4294967295 here, so narrowing it to 32 bits later loses
  // nothing.
  std::uint64_t Number = 0;
};

/// A member of an object: its name (first) and its value (second), as a pair would hold
/// them.
struct JsonMember {
  std::string first;
  Json second;
};

/// A strict reader of that subset, nested at most kMaxDepth deep.
class JsonReader {
public:
  // The reader keeps a view, so the text must outlive it. One reader reads one document, since At_
  // is never set back to the start.
  explicit JsonReader(std::string_view text) : Text_(text) {}

  bool Read(Json& value, std::string& error) {
    if (!Value(value, 0)) {
      // Value leaves At_ where reading stopped; the message counts bytes from 1.
      error = Error_ + " at byte " + std::to_string(At_ + 1);
      return false;
    }
    // Blanks may follow the value, such as the final line feed that AppendClassJson writes;
    // anything else means a second value or a damaged end.
    Blanks();
    if (At_ != Text_.size()) {
      error = "text after the document at byte " + std::to_string(At_ + 1);
      return false;
    }
    return true;
  }

private:
  // Bounds the recursion of Value, whatever the input. A class file needs three levels: the class,
  // its list of students, and a student.
  static constexpr int kMaxDepth = 4;

  void Blanks() {
    while (At_ < Text_.size() &&
           (Text_[At_] == ' ' || Text_[At_] == '\t' || Text_[At_] == '\n' || Text_[At_] == '\r')) {
      ++At_;
    }
  }
  bool Fail(std::string why) {
    Error_ = std::move(why);
    return false;
  }
  // Skips blanks first, and they stay skipped even when c is not there; that does no harm, because
  // the callers allow blanks at that point.
  bool Eat(char c) {
    Blanks();
    if (At_ < Text_.size() && Text_[At_] == c) {
      ++At_;
      return true;
    }
    return false;
  }

  // Reads one value into a fresh v, calling itself for nested ones. depth counts the objects and
  // lists around the value, 0 for the document itself.
  bool Value(Json& v, int depth) {
    Blanks();
    if (At_ >= Text_.size()) {
      return Fail("the document ends early");
    }
    const char c = Text_[At_];
    if (c == '{' || c == '[') {
      if (depth >= kMaxDepth) {
        return Fail("nested too deep");
      }
      ++At_;
      const bool object = c == '{';
      v.Kind = object ? Json::Type::Object : Json::Type::Array;
      // The empty object or list is settled here, because the loop below demands an element on
      // each round. For the same reason "[1,]" is refused: after the comma a value must follow.
      if (Eat(object ? '}' : ']')) {
        return true;
      }
      do {
        if (object) {
          Blanks();
          std::string name;
          if (!String(name)) {
            return false;
          }
          if (!Eat(':')) {
            return Fail("a ':' is missing");
          }
          // The member is added first and filled in place. The reference stays valid, since the
          // nested call grows the child's vectors and not this one. Repeated names are kept, for
          // Members to report.
          v.Members.push_back({std::move(name), Json{}});
          if (!Value(v.Members.back().second, depth + 1)) {
            return false;
          }
        } else {
          v.Items.emplace_back();
          if (!Value(v.Items.back(), depth + 1)) {
            return false;
          }
        }
      } while (Eat(','));
      return Eat(object ? '}' : ']') ? true
                                     : Fail(object ? "a '}' is missing" : "a ']' is missing");
    }
    if (c == '"') {
      v.Kind = Json::Type::String;
      return String(v.Text);
    }
    if (c >= '0' && c <= '9') {
      // Takes the run of digits and leaves the rest to the caller: "1.5" reads as 1, and the point
      // then fails as a missing bracket or as text after the document.
      const std::size_t from = At_;
      while (At_ < Text_.size() && Text_[At_] >= '0' && Text_[At_] <= '9') {
        ++At_;
      }
      std::uint32_t n = 0;
      if (!ParseU32(Text_.substr(from, At_ - from), n)) {
        // Back to the first digit, so that the error names where the number begins.
        At_ = from;
        return Fail("a number that is not an integer from 0 to 4294967295");
      }
      v.Kind = Json::Type::Number;
      v.Number = n;
      return true;
    }
    return Fail("a value other than an object, a list, a string or an integer");
  }

  bool Hex4(std::uint32_t& v) {
    if (At_ + 4 > Text_.size()) {
      return false;
    }
    v = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = Text_[At_++];
      const int d = h >= '0' && h <= '9'   ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : -1;
      if (d < 0) {
        return false;
      }
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
  }

  // Expects At_ on the opening quote, blanks already skipped, and leaves it behind the closing
  // one. Bytes outside escapes are copied without a check that they form UTF-8.
  bool String(std::string& out) {
    if (At_ >= Text_.size() || Text_[At_] != '"') {
      return Fail("a string is missing");
    }
    ++At_;
    while (At_ < Text_.size() && Text_[At_] != '"') {
      const auto c = static_cast<unsigned char>(Text_[At_]);
      if (c < 0x20) {
        return Fail("a control character in a string");
      }
      if (c != '\\') {
        out.push_back(Text_[At_++]);
        continue;
      }
      // A backslash as the very last byte leaves the loop and is reported below as a string that
      // is not closed.
      if (++At_ >= Text_.size()) {
        break;
      }
      const char e = Text_[At_++];
      // The two strings run in parallel: the letter n, at index 5 of kFrom, gives the line feed at
      // index 5 of kTo.
      constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
      if (const std::size_t k = kFrom.find(e); k != std::string_view::npos) {
        out.push_back(kTo[k]);
        continue;
      }
      std::uint32_t cp = 0;
      if (e != 'u' || !Hex4(cp)) {
        return Fail("a bad escape in a string");
      }
      // A character above U+FFFF comes as two escapes. D83D then DE00 gives 0x10000 + (0x3D << 10)
      // + 0x200, which is U+1F600.
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        std::uint32_t low = 0;
        if (At_ + 2 > Text_.size() || Text_[At_] != '\\' || Text_[At_ + 1] != 'u' ||
            (At_ += 2, !Hex4(low)) || low < 0xDC00 || low > 0xDFFF) {
          return Fail("a lone surrogate in a string");
        }
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        return Fail("a lone surrogate in a string");
      }
      AppendUtf8(out, cp);
    }
    if (At_ >= Text_.size()) {
      return Fail("a string is not closed");
    }
    ++At_;
    return true;
  }

  std::string_view Text_;
  std::size_t At_ = 0;
  std::string Error_;
};

/// The members of an object by name, each given once and each known.
class Members {
public:
  // Checks the names in two steps, unknown or repeated first, then missing. The first fault is put
  // in error and leaves the index incomplete, so callers must test error before looking anything
  // up. Success does not clear error, which must therefore be empty on entry. what begins the
  // message, such as "the class".
  Members(const Json& object, std::initializer_list<std::string_view> known, std::string& error,
          std::string_view what) {
    for (const auto& [name, value] : object.Members) {
      bool isKnown = false;
      for (const std::string_view k : known) {
        isKnown = isKnown || k == name;
      }
      if (!isKnown) {
        error = std::string(what) + " has the unknown member \"" + name + "\"";
        return;
      }
      // emplace refuses a name already present, which is how a repeated member shows. The map
      // points into object, so that Json must outlive this index.
      if (!ByName_.emplace(name, &value).second) {
        error = std::string(what) + " has the member \"" + name + "\" twice";
        return;
      }
    }
    for (const std::string_view k : known) {
      if (!ByName_.contains(std::string(k))) {
        error = std::string(what) + " lacks the member \"" + std::string(k) + "\"";
        return;
      }
    }
  }
  // For names in the known list; at() throws for any other.
  const Json& operator[](std::string_view name) const { return *ByName_.at(std::string(name)); }

private:
  std::map<std::string, const Json*> ByName_;
};

} // namespace

// Writes the parts that ParseSettingsCode expects: the version, the six fields, the language, and
// the model if there is one. Equal settings give equal codes, which lets ReadClassJson quote this
// form in its message.
std::string SettingsCode(const ClassSettings& s) {
  std::string out;
  Say(out, "V", kClassFormatVersion);
  // FieldOf hands out a reference that can be written through, so it needs a copy that is not
  // const.
  ClassSettings copy = s;
  for (std::size_t i = 0; i < kCodeFields.size(); ++i) {
    Say(out, "-", std::string_view(&kCodeFields[i].Letter, 1), FieldOf(copy, i));
  }
  Say(out, s.Lang == Language::Russian ? "-ru" : "-en");
  // Without a variant the part is left out altogether, and the number of parts tells a reader
  // which form it has.
  if (const std::optional<Model>& m = s.Variant) {
    Say(out, "-P", NameOf(m->Sched), ".", QuantumOf(*m, s.Params), ".", NameOf(m->Dispatch), ".",
        NameOf(m->Memory), ".", NameOf(m->Fit));
  }
  return out;
}

namespace {

/// The model of a settings code's part "Psjf.25.design.sound.best", for params; nullopt,
/// with why in *error, for anything else.
std::optional<Model> ParseModelCode(std::string_view part, const SimParams& params,
                                    std::string* error) {
  // Like Refuse, for a model; error may be null here too.
  const auto refuse = [&](const std::string& why) -> std::optional<Model> {
    if (error != nullptr) {
      *error = why;
    }
    return std::nullopt;
  };
  // A lowered copy, so that the part is read in any case. The views in rest and names point into
  // it, so it must stay unchanged from here on.
  std::string text(part);
  for (char& c : text) {
    c = Lower(c);
  }
  std::vector<std::string_view> names;
  std::string_view rest(text);
  if (rest.empty() || rest.front() != 'p') {
    return refuse("the settings code's last part must be the model, P and its policies");
  }
  rest.remove_prefix(1);
  for (std::size_t at = 0;;) {
    const std::size_t dot = rest.find('.', at);
    // For the last piece dot is npos, and substr cuts the huge length to what is left. Empty
    // pieces are kept, so a doubled dot changes the count and is refused.
    names.push_back(rest.substr(at, dot - at));
    if (dot == std::string_view::npos) {
      break;
    }
    at = dot + 1;
  }
  const std::string shape = "the settings code's model must be P, then the scheduler, the "
                            "quantum, the dispatch, the memory and the fit, separated by dots, "
                            "such as Psjf.25.design.sound.best";
  std::uint32_t quantum = 0;
  // The count is tested first, since names[1] exists only if there are enough pieces.
  if (names.size() != 5 || !ParseU32(names[1], quantum) || quantum < kMinQuantum ||
      quantum > kMaxQuantum) {
    return refuse(shape);
  }
  const auto sched = ByPolicyName<Scheduler>(kSchedulerNames, names[0]);
  const auto dispatch = ByPolicyName<DispatchRule>(kRuleNames, names[2]);
  const auto memory = ByPolicyName<MemoryRule>(kRuleNames, names[3]);
  const auto fit = ByPolicyName<FitRule>(kFitNames, names[4]);
  if (!sched || !dispatch || !memory || !fit) {
    return refuse(shape);
  }
  // The model is normalised before the comparison, so a standard model in another spelling is
  // caught as well. Accepting it would give the same class two codes, one with the model and one
  // without.
  const Model m = Normalized({*sched, quantum, *dispatch, *memory, *fit}, params);
  if (IsDesignModel(m, params)) {
    return refuse("the settings code's model is the standard one, which the code leaves out");
  }
  return m;
}

} // namespace

// Reads a code in any letter case, with blanks around it. The checks run from the outside in: the
// number of parts, the version, the fields, the language, then the model. On failure the reason
// goes to *error, if given, and nothing of the settings is returned.
std::optional<ClassSettings> ParseSettingsCode(std::string_view code, std::string* error) {
  while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) {
    code.remove_prefix(1);
  }
  // A carriage return is dropped as well, as left at the end of a line that was split at its line
  // feed.
  while (!code.empty() && (code.back() == ' ' || code.back() == '\t' || code.back() == '\r')) {
    code.remove_suffix(1);
  }
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t dash = code.find('-', at);
    parts.push_back(code.substr(at, dash - at));
    if (dash == std::string_view::npos) {
      break;
    }
    at = dash + 1;
  }
  const std::string expected = "a code such as " + SettingsCode(ClassSettings{});
  // A plain code has 8 parts: the version, six fields and the language. A ninth is taken for the
  // model.
  const bool withModel = parts.size() == kCodeFields.size() + 3;
  if (withModel) {
    // The model's part holds dots, never dashes.
    parts.pop_back();
  }
  if (parts.size() != kCodeFields.size() + 2) {
    return Refuse(error, "the settings code has " + std::to_string(parts.size()) + " parts, not " +
                             std::to_string(kCodeFields.size() + 2) + ": " + expected);
  }
  std::uint32_t version = 0;
  // The length test comes first, because an empty part has no first character to look at.
  if (parts[0].size() < 2 || Lower(parts[0][0]) != 'v' || !ParseU32(parts[0].substr(1), version)) {
    return Refuse(error, "the settings code must begin with its version, V" +
                             std::to_string(kClassFormatVersion) + ": " + expected);
  }
  if (version != kClassFormatVersion) {
    return Refuse(error, "the settings code is of version " + std::to_string(version) +
                             "; this program reads version " + std::to_string(kClassFormatVersion));
  }
  ClassSettings s;
  for (std::size_t i = 0; i < kCodeFields.size(); ++i) {
    const std::string_view p = parts[i + 1];
    const CodeField& f = kCodeFields[i];
    std::uint32_t v = 0;
    // A letter without a number, such as "n", fails too: ParseU32 refuses the empty rest.
    if (p.empty() || Lower(p[0]) != f.Letter || !ParseU32(p.substr(1), v)) {
      return Refuse(error, "part " + std::to_string(i + 2) + " of the settings code must be " +
                               std::string(1, f.Letter) + " and a number: " + expected);
    }
    if (v < f.Min || v > f.Max) {
      return Refuse(error, "in the settings code, " + std::string(1, f.Letter) + " must be " +
                               std::to_string(f.Min) + " to " + std::to_string(f.Max));
    }
    FieldOf(s, i) = v;
  }
  std::string lang(parts.back());
  for (char& c : lang) {
    c = Lower(c);
  }
  if (lang != "ru" && lang != "en") {
    return Refuse(error, "the settings code must end with its language, ru or en");
  }
  s.Lang = lang == "ru" ? Language::Russian : Language::English;
  if (withModel) {
    const std::size_t dash = code.rfind('-');
    // Comes after the fields, because the model is normalised and compared for these very
    // parameters.
    s.Variant = ParseModelCode(code.substr(dash + 1), s.Params, error);
    if (!s.Variant) {
      return std::nullopt;
    }
  }
  return s;
}

// Writes the settings as the code and again as plain members, then one student to a line. The
// member names and the form of the values must match what ReadClassJson asks for, which refuses
// unknown and missing names.
void AppendClassJson(std::string& out, const ClassFile& file) {
  const ClassSettings& s = file.Settings;
  Say(out, "{\"format\":\"", kClassFormat, "\",\"code\":\"", SettingsCode(s),
      "\",\"processes\":", s.Params.ProcessCount, ",\"max_duration\":", s.Params.MaxDuration,
      ",\"memory_kb\":", s.Params.MemorySize, ",\"max_segment_kb\":", s.Params.MaxSegmentSize,
      ",\"questions\":", s.Questions, ",\"runs\":", s.Runs, ",\"lang\":\"",
      s.Lang == Language::Russian ? "ru" : "en", "\"");
  if (const std::optional<Model>& v = s.Variant) {
    Say(out, ",\"model\":{\"scheduler\":\"", NameOf(v->Sched),
        "\",\"quantum\":", QuantumOf(*v, s.Params), ",\"dispatch\":\"", NameOf(v->Dispatch),
        "\",\"memory\":\"", NameOf(v->Memory), "\",\"fit\":\"", NameOf(v->Fit), "\"}");
  }
  out.append(",\"students\":[\n");
  const auto& students = file.Students.Students();
  for (std::size_t i = 0; i < students.size(); ++i) {
    Say(out, "{\"line\":", students[i].Line, ",\"name\":");
    // Names are free text and need escaping; the other strings are fixed words or built from them.
    AppendJsonString(out, students[i].Name);
    // The comma goes between students and not after the last, where JsonReader would refuse it.
    Say(out, ",\"seed\":", students[i].Seed, i + 1 < students.size() ? "},\n" : "}\n");
  }
  out.append("]}\n");
}

// Checks a class file from its outer shape inwards and stops at the first fault, with its reason
// in Error and an empty Class. Types are tested before values are used, since a Json of another
// kind has an empty Text and a zero Number.
ClassReadResult ReadClassJson(std::string_view text) {
  ClassReadResult result;
  const auto fail = [&](std::string why) {
    result.Error = std::move(why);
    result.Class = {};
    return result;
  };
  // Tested before parsing, so the size of the tree is bounded too.
  if (text.size() > kMaxClassFileBytes) {
    return fail("the class file has more than " + std::to_string(kMaxClassFileBytes >> 20) +
                " MiB");
  }
  if (text.starts_with("\xEF\xBB\xBF")) {
    // The byte positions in JsonReader's messages count from after this mark.
    text.remove_prefix(3);
  }
  Json doc;
  std::string error;
  if (!JsonReader(text).Read(doc, error)) {
    return fail("the class file is not JSON as vorlik-cli writes it: " + error);
  }
  if (doc.Kind != Json::Type::Object) {
    return fail("the class file is not a JSON object");
  }
  // A variant's class has its model besides.
  const bool hasModel = std::any_of(doc.Members.begin(), doc.Members.end(),
                                    [](const auto& member) { return member.first == "model"; });
  const Members m =
      hasModel ? Members(doc,
                         {"format", "code", "processes", "max_duration", "memory_kb",
                          "max_segment_kb", "questions", "runs", "lang", "model", "students"},
                         error, "the class")
               : Members(doc,
                         {"format", "code", "processes", "max_duration", "memory_kb",
                          "max_segment_kb", "questions", "runs", "lang", "students"},
                         error, "the class");
  if (!error.empty()) {
    return fail(error);
  }
  if (m["format"].Kind != Json::Type::String || m["format"].Text != kClassFormat) {
    return fail("the class file's \"format\" must be \"" + std::string(kClassFormat) + "\"");
  }
  for (const char* name : {"code", "lang"}) {
    if (m[name].Kind != Json::Type::String) {
      return fail(std::string("the class's \"") + name + "\" must be a string");
    }
  }
  for (const char* name :
       {"processes", "max_duration", "memory_kb", "max_segment_kb", "questions", "runs"}) {
    if (m[name].Kind != Json::Type::Number) {
      return fail(std::string("the class's \"") + name + "\" must be an integer");
    }
  }
  // Read on its own here and compared below with the settings built from the separate members.
  const std::optional<ClassSettings> coded = ParseSettingsCode(m["code"].Text, &error);
  if (!coded) {
    return fail("the class's \"code\": " + error);
  }
  ClassSettings s;
  // The ranges are not tested here: the comparison with coded, whose fields passed their limits,
  // refuses any number outside them.
  s.Params = {static_cast<std::uint32_t>(m["processes"].Number),
              static_cast<std::uint32_t>(m["max_duration"].Number),
              static_cast<std::uint32_t>(m["memory_kb"].Number),
              static_cast<std::uint32_t>(m["max_segment_kb"].Number)};
  s.Questions = static_cast<std::uint32_t>(m["questions"].Number);
  s.Runs = static_cast<std::uint32_t>(m["runs"].Number);
  if (m["lang"].Text != "ru" && m["lang"].Text != "en") {
    return fail("the class's \"lang\" must be \"ru\" or \"en\"");
  }
  s.Lang = m["lang"].Text == "ru" ? Language::Russian : Language::English;
  if (hasModel) {
    const Json& model = m["model"];
    if (model.Kind != Json::Type::Object) {
      return fail("the class's \"model\" must be an object");
    }
    const Members mm(model, {"scheduler", "quantum", "dispatch", "memory", "fit"}, error,
                     "the class's \"model\"");
    if (!error.empty()) {
      return fail(error);
    }
    for (const char* name : {"scheduler", "dispatch", "memory", "fit"}) {
      if (mm[name].Kind != Json::Type::String) {
        return fail(std::string("the class's model's \"") + name + "\" must be a string");
      }
    }
    if (mm["quantum"].Kind != Json::Type::Number) {
      return fail("the class's model's \"quantum\" must be an integer");
    }
    // The model is put back into the code's form, such as Psjf.25.design.sound.best, so both
    // spellings pass the same checks. A dot inside one of the texts would make a sixth piece and
    // is refused.
    const std::string part = "P" + mm["scheduler"].Text + "." +
                             std::to_string(static_cast<std::uint64_t>(mm["quantum"].Number)) +
                             "." + mm["dispatch"].Text + "." + mm["memory"].Text + "." +
                             mm["fit"].Text;
    s.Variant = ParseModelCode(part, s.Params, &error);
    if (!s.Variant) {
      return fail("the class's \"model\": " + error);
    }
  }
  // Catches a file in which one of the two records was changed without the other.
  if (s != *coded) {
    return fail("the class's \"code\" " + m["code"].Text + " disagrees with its settings, " +
                SettingsCode(s));
  }
  const Json& list = m["students"];
  if (list.Kind != Json::Type::Array || list.Items.empty()) {
    return fail("the class's \"students\" must be a list of at least one student");
  }
  if (list.Items.size() > kMaxRosterLines) {
    return fail("the class has more than " + std::to_string(kMaxRosterLines) + " students");
  }
  std::vector<RosterEntry> students;
  // Maps a name to the line where it first came, which the message about a repeated name quotes.
  std::map<std::string, std::uint32_t> byName;
  std::uint32_t lastLine = 0;
  for (std::size_t i = 0; i < list.Items.size(); ++i) {
    const Json& item = list.Items[i];
    const std::string what = "student " + std::to_string(i + 1) + " of the class";
    if (item.Kind != Json::Type::Object) {
      return fail(what + " is not an object");
    }
    const Members sm(item, {"line", "name", "seed"}, error, what);
    if (!error.empty()) {
      return fail(error);
    }
    if (sm["line"].Kind != Json::Type::Number || sm["seed"].Kind != Json::Type::Number ||
        sm["name"].Kind != Json::Type::String) {
      return fail(what + " must have an integer line and seed and a string name");
    }
    RosterEntry e{static_cast<std::uint32_t>(sm["line"].Number), sm["name"].Text,
                  static_cast<std::uint32_t>(sm["seed"].Number)};
    if (const std::string why = NameProblem(e.Name); !why.empty()) {
      return fail(what + ": " + why);
    }
    // The name is compared and not repaired, because the seed and the search for repeated names
    // both use its exact bytes.
    if (NormalizeName(e.Name) != e.Name) {
      return fail(what + ": the name is not normalised (blanks at its ends, or not NFC)");
    }
    if (e.Line <= lastLine) {
      return fail(what + ": the lines must go up, from 1");
    }
    lastLine = e.Line;
    if (const auto [it, added] = byName.emplace(e.Name, e.Line); !added) {
      return fail(what + ": the name is that of line " + std::to_string(it->second) + " as well");
    }
    // The seed follows from the name, so a difference means that one of them was changed, and the
    // student would get another quiz.
    if (e.Seed != StudentSeed(e.Name)) {
      return fail(what + ": the seed " + std::to_string(e.Seed) + " is not the name's, " +
                  std::to_string(StudentSeed(e.Name)));
    }
    students.push_back(std::move(e));
  }
  // Filled in after the last check, so a class is handed over whole or not at all.
  result.Class.Settings = s;
  result.Class.Students = Roster(std::move(students));
  return result;
}

} // namespace vorlik::trace
