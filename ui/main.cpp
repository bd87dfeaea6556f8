#include "ui/CSimulatorApp.h"

int main(int argc, char** argv) {
  vorlik::CSimulatorApp app(argc, argv);
  app.InitInstance();
  return 0;
}
