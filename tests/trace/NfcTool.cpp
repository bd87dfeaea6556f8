// Reads lines of UTF-8 on standard input and writes each one in NFC (trace::ToNfc), for
// nfc_conformance.py.
#include <iostream>
#include <string>

#include "trace/Unicode.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::cout << vorlik::trace::ToNfc(line) << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
