/*
 * Marks a CSV of quiz answers against quizzes rebuilt from each student's seed, and writes the
 * resulting report as CSV or plain text. Bytes pass from a chunked source or a text in memory
 * through one stream to a record reader, and its records go one by one to a grader that fills the
 * report. The header is read first, because the delimiter it shows and a byte-order mark must be
 * known before the reader and the grader are built. A bad row does not stop the grading; a bad
 * header or an exceeded limit does.
 */
#include "trace/Grade.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "log/Cp1251.h"
#include "trace/Decimal.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"
#include "trace/Unicode.h"

namespace vorlik::trace {

namespace {

/// The bytes of the answers, from a source in chunks or from text in memory.
class ByteStream {
public:
  explicit ByteStream(const AnswerSource& source) : Source_(&source), Buffer_(1 << 16) {}
  // Source_ stays null here, so the end of the text is the end of the stream and the buffer is
  // never allocated.
  explicit ByteStream(std::string_view text) : Text_(text) {}

  /// The next byte, or -1 at the end.
  int Get() {
    if (At_ == Text_.size() && !Refill()) {
      return -1;
    }
    // The cast keeps byte 0xFF at 255; as a plain signed char it would come out as -1 and read as
    // the end.
    return static_cast<unsigned char>(Text_[At_++]);
  }
  // Looks at the next byte without taking it. It may refill the buffer, which loses nothing, since
  // that happens only once the current chunk is used up.
  int Peek() {
    if (At_ == Text_.size() && !Refill()) {
      return -1;
    }
    return static_cast<unsigned char>(Text_[At_]);
  }

private:
  bool Refill() {
    if (Source_ == nullptr) {
      return false;
    }
    const std::size_t n = (*Source_)(Buffer_.data(), Buffer_.size());
    if (n == 0) {
      // An empty read is final: the source is forgotten and not called again, however often Get or
      // Peek is called after it.
      Source_ = nullptr;
      return false;
    }
    Text_ = std::string_view(Buffer_.data(), n);
    At_ = 0;
    return true;
  }

  const AnswerSource* Source_ = nullptr;
  std::vector<char> Buffer_;
  std::string_view Text_;
  std::size_t At_ = 0;
};

/// One record of the answers: its first three fields (the only ones graded) and what
/// follows them.
struct Record {
  std::uint32_t Line = 0;
  std::array<std::string, 3> Fields;
  // Counts empty fields too, so a blank line has 1 and "a,b," has 3.
  std::size_t Count = 1; ///< the fields of the record
  bool Beyond = false;   ///< a field after the third holds something
  // Set when a quoted field runs to the end of the input, or when something other than a delimiter
  // or a line end follows its closing quote.
  bool BadQuote = false;

  // True for a blank line and for a row of bare delimiters such as ",,,". A field holding only a
  // space makes the row non-empty, and so does a bad quote.
  bool Empty() const {
    return !Beyond && !BadQuote && Fields[0].empty() && Fields[1].empty() && Fields[2].empty();
  }
};

// The outcome of one read. After TooLong the rest of the field is still in the stream, so the
// reader cannot go on to the next record.
enum class Read : std::uint8_t { Record, End, TooLong };

/// Reads the records of a CSV with the given delimiter, each up to its line end (LF or
/// CR LF) outside quotes, counting lines; a field may hold at most kMaxAnswerField bytes.
class RecordReader {
public:
  RecordReader(ByteStream& bytes, char delimiter, std::uint32_t line)
      : Bytes_(bytes), Delimiter_(delimiter), Line_(line) {}

  // Fills r with the next record. End comes only when no byte is left at the start of a record, so
  // a final line end adds no empty record, and a last line without one still counts.
  Read Next(Record& r) {
    int c = Bytes_.Get();
    if (c < 0) {
      return Read::End;
    }
    r = Record{};
    // Taken before any field is read, so a record that spans several lines is reported at its
    // first one.
    r.Line = Line_;
    std::size_t field = 0;
    std::size_t length = 0;
    bool quoted = false; // the field began with a quote
    // Adds a byte to the current field, or returns false once the field is over the limit. The
    // length is counted for fields past the third as well, though their bytes are dropped, so
    // memory stays bounded whatever the row holds.
    const auto put = [&](int b) {
      if (++length > kMaxAnswerField) {
        return false;
      }
      if (field < r.Fields.size()) {
        r.Fields[field].push_back(static_cast<char>(b));
      } else {
        r.Beyond = true;
      }
      return true;
    };
    for (;; c = Bytes_.Get()) {
      // A CR ends the record only when LF follows; a lone CR is kept as a byte of the field.
      if (c < 0 || c == '\n' || (c == '\r' && Bytes_.Peek() == '\n')) {
        if (c == '\r') {
          Bytes_.Get();
        }
        ++Line_;
        r.Count = field + 1;
        return Read::Record;
      }
      if (c == Delimiter_) {
        ++field;
        length = 0;
        quoted = false;
        continue;
      }
      // A quote opens a quoted field only as the field's first byte; later in an unquoted field it
      // is ordinary text, so 5"6 is read as it stands.
      if (c == '"' && length == 0 && !quoted) {
        // A quoted field: "" is a quote; it may hold delimiters and line ends.
        quoted = true;
        bool closed = false;
        for (int q = Bytes_.Get(); q >= 0; q = Bytes_.Get()) {
          if (q == '"') {
            // A quote followed by another is one literal quote, and the second is consumed below:
            // "a""b" gives a"b. Any other next byte, or the end, closes the field.
            if (Bytes_.Peek() != '"') {
              closed = true;
              break;
            }
            Bytes_.Get();
          }
          // Line ends inside quotes move the counter too, which keeps the numbers of later records
          // equal to the lines of the file.
          Line_ += q == '\n' ? 1 : 0;
          if (!put(q)) {
            return Read::TooLong;
          }
        }
        const int next = Bytes_.Peek();
        // The flag is only ever raised, so one bad field marks the whole record. Reading goes on
        // to the line end, which lets the next record start in the right place.
        r.BadQuote = r.BadQuote || !closed ||
                     !(next < 0 || next == Delimiter_ || next == '\n' || next == '\r');
        continue;
      }
      if (!put(c)) {
        return Read::TooLong;
      }
    }
  }

  std::uint32_t Line() const { return Line_; }

private:
  ByteStream& Bytes_;
  char Delimiter_;
  std::uint32_t Line_;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

// Accepts decimal digits with blanks around them, leading zeros included ("007" is 7), and no
// sign. On false, v may hold the digits read so far.
bool ParseNumber(std::string_view s, std::uint32_t& v) {
  s = Trim(s);
  // Nine digits reach at most 999,999,999, which fits 32 bits, so the sum below cannot overflow.
  if (s.empty() || s.size() > 9) {
    return false;
  }
  v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') {
      return false;
    }
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return true;
}

// Only the field is lowered to ASCII lower case, so word must be given in lower case.
bool SameWord(std::string_view field, std::string_view word) {
  field = Trim(field);
  return std::equal(field.begin(), field.end(), word.begin(), word.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
  });
}

/// True when the header line reads "student,question,answer" (any case, blanks around the
/// names, empty fields after them) with delimiter.
bool IsHeader(std::string_view line, char delimiter) {
  // The line goes through the same reader as the rows, so a header with quoted names is accepted
  // too.
  ByteStream bytes(line);
  RecordReader reader(bytes, delimiter, 1);
  Record r;
  return reader.Next(r) == Read::Record && !r.BadQuote && !r.Beyond && r.Count >= 3 &&
         SameWord(r.Fields[0], "student") && SameWord(r.Fields[1], "question") &&
         SameWord(r.Fields[2], "answer") && reader.Next(r) == Read::End;
}

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

// The decoded points are thrown away; only the verdict of the decoder matters.
bool IsUtf8(std::string_view s) {
  std::vector<char32_t> points;
  return DecodeUtf8(s, points);
}

/// The first bytes of text, at most max, cut at a whole UTF-8 character, with "…" when cut.
std::string Shown(std::string_view text) {
  if (text.size() <= kMaxShownAnswer) {
    return std::string(text);
  }
  std::size_t n = kMaxShownAnswer;
  // Bytes of the form 10xxxxxx continue a character. If the first byte left out is one, the cut
  // steps back to where that character starts and drops it whole. text[n] exists, since the text
  // is longer than n.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
    --n;
  }
  return std::string(text.substr(0, n)) + "\xE2\x80\xA6";
}

/// n with a comma between each three digits: "1,048,576".
std::string Thousands(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the number of digits left is a multiple of 3: the 7 digits of 1048576 get
    // one before index 1 and one before index 4.
    if (i != 0 && (digits.size() - i) % 3 == 0) {
      out.push_back(',');
    }
    out.push_back(digits[i]);
  }
  return out;
}

/// What grading keeps of a student's quiz: the questions without their texts.
struct Student {
  std::vector<Question> Keys;
  bool Built = false;
};

// Grades records into the report. Students_ and the report's Rows grow together, so one index
// serves both, and Index_ finds it from a name. It keeps references to the settings and the
// report, which must outlive it.
class Grader {
public:
  Grader(const GradeSettings& settings, GradeReport& report)
      : Settings_(settings), Report_(report),
        Decided_(report.Encoding == AnswersEncoding::Utf8WithBom) {
    if (settings.Students == nullptr) {
      return;
    }
    // With a roster, every row exists from the start in roster order with the roster's seed,
    // whatever the order of the answers.
    for (const RosterEntry& e : settings.Students->Students()) {
      Index_.emplace(e.Name, Students_.size());
      Students_.emplace_back();
      GradeRow row;
      row.Student = e.Name;
      row.Seed = e.Seed;
      Report_.Rows.push_back(std::move(row));
    }
  }

  // Checks run from the shape of the row to its meaning, and the first failure ends them. The
  // number is parsed before the name is looked up, so a row without a number adds no student.
  void Grade(Record& r) {
    const auto fail = [&](std::string message) {
      Report_.Problems.push_back({r.Line, std::move(message)});
    };
    // Tested first, because a bad quote can swallow delimiters and make the field count
    // meaningless.
    if (r.BadQuote) {
      fail("a quoted field is not closed where it should be");
      return;
    }
    // Extra fields are tolerated while they are empty, as in "name,1,4,,".
    if (r.Count < 3 || r.Beyond) {
      const std::size_t n = r.Count;
      fail("the row has " + std::to_string(n) + (n == 1 ? " field" : " fields") + " instead of 3");
      return;
    }
    Decode(r);
    const std::string problem = NameProblem(r.Fields[0]);
    if (!problem.empty()) {
      fail(problem);
      return;
    }
    const std::string name = NormalizeName(r.Fields[0]);
    std::uint32_t number = 0;
    if (!ParseNumber(r.Fields[1], number)) {
      fail("the question is not a number");
      return;
    }
    // Must come before the references to the student and the row are taken: adding a student may
    // move both vectors.
    const std::size_t at = Find(name, r.Line);
    if (at == kNone) {
      return;
    }
    Student& s = Build(at);
    GradeRow& row = Report_.Rows[at];
    if (number < 1 || number > s.Keys.size()) {
      fail("the quiz has no question " + std::to_string(number) + " (it has " +
           std::to_string(s.Keys.size()) + ")");
      return;
    }
    GradedAnswer& a = row.Answers[number - 1];
    // The first row for a question stands, even when its answer is blank; a later one is reported
    // and changes nothing.
    if (a.Given) {
      fail("question " + std::to_string(number) + " of this student is answered twice");
      return;
    }
    a.Given = true;
    a.Line = r.Line;
    a.Mark = MarkAnswer(s.Keys[number - 1], r.Fields[2]);
    a.Text = Shown(r.Fields[2]);
    if (a.Mark == AnswerMark::Right) {
      // Right and Score change together, so the score equals the number of ones in Right.
      row.Right[number - 1] = 1;
      ++row.Score;
    }
  }

  /// After the last row: the roster's students without an answer are absent (a row with
  /// an empty answer, as the class's answers template has it, is none).
  void Finish() {
    // Without a roster, students are known only from their rows, so nobody can be found absent.
    if (Settings_.Students == nullptr) {
      return;
    }
    for (std::size_t i = 0; i < Students_.size(); ++i) {
      // Students without any row still need their quiz built: the writers use OutOf, Kinds and
      // Expected of absent students as well.
      Build(i);
      const std::vector<GradedAnswer>& answers = Report_.Rows[i].Answers;
      Report_.Rows[i].Absent = std::none_of(answers.begin(), answers.end(), [](const auto& a) {
        return a.Given && a.Mark != AnswerMark::Blank;
      });
    }
  }

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  /// The fields as UTF-8: the encoding is decided by the first row beyond ASCII.
  void Decode(Record& r) {
    if (!Decided_) {
      // A pure ASCII row reads the same in either encoding, so it decides nothing and needs no
      // conversion.
      if (std::all_of(r.Fields.begin(), r.Fields.end(), IsAscii)) {
        return;
      }
      Decided_ = true;
      // One field that is not valid UTF-8 makes the whole input CP1251, and the choice holds for
      // all later rows. The name Анна in CP1251 starts with byte C0, which UTF-8 never uses.
      if (!std::all_of(r.Fields.begin(), r.Fields.end(), IsUtf8)) {
        Report_.Encoding = AnswersEncoding::Cp1251;
      }
    }
    if (Report_.Encoding == AnswersEncoding::Cp1251) {
      for (std::string& f : r.Fields) {
        f = Cp1251ToUtf8(f);
      }
    }
  }

  /// The student of name, added when there is no roster; kNone, once reported, for a name
  /// not on the roster.
  std::size_t Find(const std::string& name, std::uint32_t line) {
    const auto found = Index_.find(name);
    if (found != Index_.end()) {
      return found->second;
    }
    if (Settings_.Students != nullptr) {
      // The set lets each unknown name be reported once, at its first row; further rows of that
      // name are skipped silently.
      if (Unknown_.insert(name).second) {
        const RosterEntry* closest = Settings_.Students->Closest(name);
        const std::string nearest = closest != nullptr ? closest->Name : std::string();
        Report_.Unknown.push_back({name, line, nearest});
        Report_.Problems.push_back(
            {line, "the name \"" + name + "\" is not on the roster" +
                       (closest != nullptr ? "; the closest name there is \"" + nearest +
                                                 "\" (line " + std::to_string(closest->Line) + ")"
                                           : std::string()) +
                       "; no row of this name is graded"});
      }
      return kNone;
    }
    Index_.emplace(name, Students_.size());
    Students_.emplace_back();
    GradeRow row;
    row.Student = name;
    // With no roster to give a seed, it is derived from the normalized name, so all spellings that
    // normalize alike lead to the same quiz.
    row.Seed = StudentSeed(name);
    Report_.Rows.push_back(std::move(row));
    return Students_.size() - 1;
  }

  // Replays the student's run and makes the quiz on first use, then returns the kept keys. Until
  // then the row's Answers and Right are empty, so they may be indexed only after this call.
  Student& Build(std::size_t at) {
    Student& s = Students_[at];
    if (s.Built) {
      return s;
    }
    GradeRow& row = Report_.Rows[at];
    const RunInfo info{Settings_.Run, row.Seed, Settings_.Params, Settings_.Variant};
    Quiz quiz = MakeQuiz(info, RecordRun(info), Settings_.Questions, row.Student);
    for (Question& q : quiz.Questions) {
      // Only the answer is needed; a class of many students keeps no texts.
      row.Kinds.push_back(q.Kind);
      // The expected text is taken while the question is whole, before its texts are cleared and
      // it is moved into the keys.
      row.Expected.push_back(AnswerText(q));
      q.TextEn = q.TextRu = q.ExplanationEn = q.ExplanationRu = std::string();
      s.Keys.push_back(std::move(q));
    }
    s.Built = true;
    // The count comes from the quiz as made, not from the number of questions asked for in the
    // settings.
    row.OutOf = static_cast<std::uint32_t>(s.Keys.size());
    row.Right.assign(row.OutOf, 0);
    row.Answers.assign(row.OutOf, GradedAnswer{});
    return s;
  }

  const GradeSettings& Settings_;
  GradeReport& Report_;
  std::vector<Student> Students_;
  std::unordered_map<std::string, std::size_t> Index_;
  std::unordered_set<std::string> Unknown_;
  bool Decided_; ///< the encoding is known
};

GradeReport Grade(ByteStream& bytes, const GradeSettings& settings) {
  GradeReport report;
  // The header line, whole, decides the delimiter.
  std::string header;
  bool ended = false;
  for (int c = bytes.Get(); c >= 0; c = bytes.Get()) {
    if (c == '\n') {
      ended = true;
      break;
    }
    // Bounds the memory used for input that has no line end near its start.
    if (header.size() >= kMaxAnswerField) {
      break;
    }
    header.push_back(static_cast<char>(c));
  }
  // The mark must be removed before the names are compared, or the first would not read "student".
  if (header.starts_with("\xEF\xBB\xBF")) {
    header.erase(0, 3);
    report.Encoding = AnswersEncoding::Utf8WithBom;
  }
  if (!header.empty() && header.back() == '\r') {
    header.pop_back();
  }
  const bool comma = IsHeader(header, ',');
  if (!comma && !IsHeader(header, ';')) {
    std::string message = "the header must be \"student,question,answer\"";
    // Tested before the length, since a long file with CR line ends also hits the limit and would
    // otherwise get the less helpful message.
    if (!ended && header.find('\r') != std::string::npos) {
      // A file whose lines end in CR alone reads as one long line.
      message = "the line ends are CR only (as classic Mac OS wrote them); save the file "
                "with LF or CR LF line ends";
    } else if (header.size() >= kMaxAnswerField) {
      message = "the line is longer than " + Thousands(kMaxAnswerField) +
                " bytes; this is not an answers file";
      report.Complete = false;
    }
    report.Problems.push_back({1, message});
    return report;
  }
  report.Delimiter = comma ? ',' : ';';
  Grader grader(settings, report);
  RecordReader reader(bytes, report.Delimiter, 2);
  Record r;
  for (std::uint32_t rows = 0;;) {
    // Read before Next moves the counter, so the limit messages below name the line where the
    // record starts.
    const std::uint32_t line = reader.Line();
    const Read read = reader.Next(r);
    if (read == Read::End) {
      break;
    }
    if (read == Read::TooLong) {
      report.Problems.push_back({line, "a field is longer than " + Thousands(kMaxAnswerField) +
                                           " bytes; the answers are not read past it"});
      report.Complete = false;
      return report;
    }
    // Blank rows count towards the limit too. Leaving here or at an overlong field skips Finish,
    // so no student is marked absent because of rows that were not read.
    if (++rows > kMaxAnswerRows) {
      report.Problems.push_back({line, "the answers have more than " + Thousands(kMaxAnswerRows) +
                                           " rows; they are not read past this line"});
      report.Complete = false;
      return report;
    }
    if (!r.Empty()) {
      grader.Grade(r);
    }
  }
  grader.Finish();
  return report;
}

/// The answer of a student's question as the detail names it.
std::string_view Note(const GradeRow& row, const GradedAnswer& a) {
  // Absence comes first: an absent student may have given blank answers, which would otherwise
  // show their own mark.
  if (row.Absent) {
    return "absent";
  }
  return a.Given ? AnswerMarkName(a.Mark) : "unanswered";
}

} // namespace

std::string_view AnswersEncodingName(AnswersEncoding encoding) {
  switch (encoding) {
  case AnswersEncoding::Utf8:
    return "UTF-8";
  case AnswersEncoding::Utf8WithBom:
    return "UTF-8 with a byte-order mark";
  case AnswersEncoding::Cp1251:
    return "CP1251";
  }
  return "UTF-8";
}

GradeReport GradeAnswers(const AnswerSource& source, const GradeSettings& settings) {
  ByteStream bytes(source);
  return Grade(bytes, settings);
}

GradeReport GradeAnswers(std::string_view csv, const GradeSettings& settings) {
  ByteStream bytes(csv);
  return Grade(bytes, settings);
}

GradeReport GradeAnswers(std::string_view csv, std::uint32_t count, const SimParams& params,
                         std::uint32_t run) {
  // A null roster means that each valid new name adds a student.
  return GradeAnswers(csv, GradeSettings{count, params, run, nullptr});
}

void AppendGradeCsv(std::string& out, const GradeReport& report, const CsvDialect& dialect,
                    bool withStatus) {
  // The header is as wide as the longest quiz; shorter rows are filled up with empty cells, so all
  // rows have the same number of columns.
  std::uint32_t columns = 0;
  for (const GradeRow& row : report.Rows) {
    columns = std::max(columns, row.OutOf);
  }
  const char d = dialect.Delimiter;
  out.append(CsvFileStart(dialect));
  for (const std::string_view name : {"student", "seed", "score", "out_of"}) {
    out.append(name).push_back(d);
  }
  out.pop_back();
  for (std::uint32_t q = 1; q <= columns; ++q) {
    out.push_back(d);
    out.push_back('q');
    detail::AppendUnsigned(out, q);
  }
  if (withStatus) {
    out.push_back(d);
    out.append("status");
  }
  out.append(kCsvLineEnd);
  for (const GradeRow& row : report.Rows) {
    AppendSpreadsheetCsvText(out, row.Student, dialect);
    out.push_back(d);
    detail::AppendUnsigned(out, row.Seed);
    out.push_back(d);
    detail::AppendUnsigned(out, row.Score);
    out.push_back(d);
    detail::AppendUnsigned(out, row.OutOf);
    for (std::uint32_t q = 0; q < columns; ++q) {
      out.push_back(d);
      // An absent student's cells stay empty rather than 0, which tells absence from wrong
      // answers, though the score and out_of are still written.
      if (q < row.Right.size() && !row.Absent) {
        out.push_back(row.Right[q] != 0 ? '1' : '0');
      }
    }
    if (withStatus) {
      out.push_back(d);
      out.append(row.Absent ? "absent" : "present");
    }
    out.append(kCsvLineEnd);
  }
}

void AppendGradeDetailCsv(std::string& out, const GradeReport& report, const CsvDialect& dialect) {
  const char d = dialect.Delimiter;
  out.append(CsvFileStart(dialect));
  for (const std::string_view name :
       {"student", "seed", "question", "kind", "given", "expected", "mark", "note"}) {
    if (name != "student") {
      out.push_back(d);
    }
    out.append(name);
  }
  out.append(kCsvLineEnd);
  for (const GradeRow& row : report.Rows) {
    // Writes a line for each question of the quiz, answered or not. An unanswered one has an empty
    // given field and mark 0, and its note tells it from a wrong answer.
    for (std::size_t q = 0; q < row.OutOf; ++q) {
      const GradedAnswer& a = row.Answers[q];
      AppendSpreadsheetCsvText(out, row.Student, dialect);
      out.push_back(d);
      detail::AppendUnsigned(out, row.Seed);
      out.push_back(d);
      detail::AppendUnsigned(out, static_cast<std::uint32_t>(q + 1));
      out.push_back(d);
      out.append(QuestionKindName(row.Kinds[q]));
      out.push_back(d);
      AppendSpreadsheetCsvText(out, a.Text, dialect);
      out.push_back(d);
      AppendSpreadsheetCsvText(out, row.Expected[q], dialect);
      out.push_back(d);
      out.push_back(row.Right[q] != 0 ? '1' : '0');
      out.push_back(d);
      out.append(Note(row, a));
      out.append(kCsvLineEnd);
    }
  }
}

void AppendClassReport(std::string& out, const GradeReport& report, std::string_view settings) {
  struct Share {
    std::uint32_t Right = 0;
    std::uint32_t Asked = 0;
  };
  std::vector<Share> byNumber;
  std::array<Share, kQuestionKindCount> byKind{};
  std::map<std::uint32_t, std::uint32_t> scores;
  std::uint32_t graded = 0, absent = 0, unreadable = 0, outOf = 0;
  for (const GradeRow& row : report.Rows) {
    // Absent students are only counted, so they lower neither the shares nor the scores.
    if (row.Absent) {
      ++absent;
      continue;
    }
    ++graded;
    ++scores[row.Score];
    outOf = std::max(outOf, row.OutOf);
    byNumber.resize(std::max<std::size_t>(byNumber.size(), row.OutOf));
    for (std::size_t q = 0; q < row.OutOf; ++q) {
      const std::uint8_t right = row.Right[q];
      byNumber[q].Right += right;
      // An unanswered question counts as asked, so it lowers the share just as a wrong answer
      // does.
      ++byNumber[q].Asked;
      Share& k = byKind[static_cast<std::size_t>(row.Kinds[q])];
      k.Right += right;
      ++k.Asked;
      unreadable += row.Answers[q].Given && row.Answers[q].Mark == AnswerMark::Unreadable;
    }
  }
  const auto percent = [](const Share& s) {
    return s.Asked == 0 ? std::string("-")
                        : std::to_string((200 * s.Right + s.Asked) / (2 * s.Asked)) + "%";
  };
  const auto line = [&](std::string_view label, const Share& s) {
    std::string l = "  " + std::string(label);
    // Pads the label to 16 columns, and a longer one still gets a space before the numbers.
    l.resize(std::max<std::size_t>(l.size() + 1, 16), ' ');
    out.append(l + std::to_string(s.Right) + " of " + std::to_string(s.Asked) + " right, " +
               percent(s) + "\n");
  };
  out.append("Class report\n");
  out.append("Settings: ").append(settings).append("\n");
  out.append("Students graded: " + std::to_string(graded) + "; absent: " + std::to_string(absent) +
             "; unknown names: " + std::to_string(report.Unknown.size()) +
             "; unreadable answers: " + std::to_string(unreadable) + "\n");
  out.append("\nShare right per question\n");
  for (std::size_t q = 0; q < byNumber.size(); ++q) {
    line("q" + std::to_string(q + 1), byNumber[q]);
  }
  out.append("\nShare right per kind\n");
  for (std::size_t k = 0; k < kQuestionKindCount; ++k) {
    if (byKind[k].Asked != 0) {
      line(kQuestionKindNames[k], byKind[k]);
    }
  }
  out.append("\nScores (score: students)\n");
  // Scores that nobody reached are listed with 0, so gaps show. The test of graded avoids a lone
  // line for score 0 when there is nobody to count.
  for (std::uint32_t s = 0; s <= outOf && graded != 0; ++s) {
    const auto found = scores.find(s);
    const std::uint32_t n = found == scores.end() ? 0 : found->second;
    // Draws one # per student: two students with score 3 give "3: 2 ##".
    out.append("  " + std::to_string(s) + ": " + std::to_string(n) +
               (n == 0 ? std::string() : " " + std::string(n, '#')) + "\n");
  }
  out.append("\nAbsent\n");
  for (const GradeRow& row : report.Rows) {
    if (row.Absent) {
      out.append("  " + row.Student + "\n");
    }
  }
  out.append("\nUnknown names (line: name, the closest on the roster)\n");
  for (const UnknownName& u : report.Unknown) {
    out.append("  " + std::to_string(u.Line) + ": " + u.Name + ", " + u.Closest + "\n");
  }
}

} // namespace vorlik::trace
