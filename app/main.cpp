/*
 * Runs the application; Run's result becomes the exit code.
 */
#include "app/pelmora_log_app.h"

int main(int argc, char** argv) {
  CPelmoraLogApp app(argc, argv);
  return app.Run();
}
