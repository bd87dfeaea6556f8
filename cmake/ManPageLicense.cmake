# cmake -DPAGE=file -P ManPageLicense.cmake: puts the licence of a man page's COPYRIGHT
# section on a line of its own, as --version prints it; help2man runs it into the copyright
# line ("The Vorlik developers License GPLv3+").
file(READ ${PAGE} text)
string(REPLACE "\nLicense " "\n.br\nLicense " text "${text}")
file(WRITE ${PAGE} "${text}")
