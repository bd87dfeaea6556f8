#!/usr/bin/env bash
# Brings the window texts' translation catalogues (ui/translations/*.ts) up to date with the
# sources: new texts come in unfinished, texts gone from the sources go. Then translate the
# unfinished entries with Qt Linguist (or by hand) and commit the .ts files; the build turns
# them into .qm files.
#
# lupdate's own C++ parser does not follow nested namespace declarations
# ("namespace vorlik::ui {"), so it files each class's texts under the bare class name,
# while tr() looks them up under the qualified one. The contexts are therefore shortened
# before lupdate runs and qualified again after it, so that existing translations match.
# A context that the sources name in full (QCoreApplication::translate("vorlik::X", ...))
# reaches lupdate as written, so it is left as it is (such a class gives all its texts so):
# shortened, it would no longer match, and its finished translations would come back
# unfinished.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)

qualify() { # $1: shorten | qualify, $2: the .ts file
  python3 - "$1" "$2" <<'PY'
import re, sys
mode, path = sys.argv[1], sys.argv[2]
# The classes with texts, by the namespace they live in.
names = {}
for header in __import__("glob").glob("ui/*.h") + __import__("glob").glob("ui/*/*.h"):
    text = open(header, encoding="utf-8").read()
    ns = "vorlik::ui::" if "namespace vorlik::ui" in text else "vorlik::" if "namespace vorlik {" in text else None
    if ns:
        for cls in re.findall(r"class (\w+) : public Q\w+ \{\s*Q_OBJECT", text):
            names[cls] = ns + cls
# The contexts given in full to translate() in the sources: lupdate files those as written.
explicit = set()
for source in __import__("glob").glob("ui/*.cpp") + __import__("glob").glob("ui/*/*.cpp"):
    explicit.update(re.findall(r'translate\(\s*"([\w:]+)"', open(source, encoding="utf-8").read()))
# A class named in full somewhere gets its tr() texts under the short name all the same: the
# two meet in one context. Before lupdate it runs under both names, so that each way finds
# its finished translations; after it, the short one's texts join the full one's.
split = {short: full for short, full in names.items() if full in explicit}
names = {short: full for short, full in names.items() if full not in explicit}
text = open(path, encoding="utf-8").read()
for short, full in names.items():
    a, b = (full, short) if mode == "shorten" else (short, full)
    text = text.replace("<name>%s</name>" % a, "<name>%s</name>" % b)
def block(name):
    return re.compile(r"<context>\n    <name>%s</name>\n(.*?)</context>\n" % re.escape(name), re.S)
for short, full in split.items():
    found = block(full).search(text)
    if mode == "shorten":
        if found and not block(short).search(text):
            copy = "<context>\n    <name>%s</name>\n%s</context>\n" % (short, found.group(1))
            text = text[:found.start()] + copy + text[found.start():]
        continue
    bare = block(short).search(text)
    if not bare:
        continue
    text = text[:bare.start()] + text[bare.end():]
    found = block(full).search(text)
    messages = re.findall(r"    <message>\n.*?</message>\n", bare.group(1), re.S)
    if not found:
        text += "<context>\n    <name>%s</name>\n%s</context>\n" % (full, "".join(messages))
        continue
    have = set(re.findall(r"<source>(.*?)</source>", found.group(1), re.S))
    extra = "".join(m for m in messages if re.search(r"<source>(.*?)</source>", m, re.S).group(1) not in have)
    text = text[:found.end() - len("</context>\n")] + extra + text[found.end() - len("</context>\n"):]
open(path, "w", encoding="utf-8").write(text)
PY
}

for ts in ui/translations/*.ts; do
  qualify shorten "$ts"
  # The Qt-free libraries mark the words that the windows translate with
  # VORLIK_TRANSLATE_NOOP, which lupdate reads as QT_TRANSLATE_NOOP.
  "$lupdate" -no-obsolete -locations none -tr-function-alias QT_TRANSLATE_NOOP+=VORLIK_TRANSLATE_NOOP \
    ui/*.h ui/*.cpp ui/*/*.h ui/*/*.cpp trace/Sweep.h explore/Glossary.cpp -ts "$ts"
  qualify qualify "$ts"
done
