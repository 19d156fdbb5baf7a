/*
 * Turns a reach through an empty reference into a report and ends the program. The type and object
 * are put into words, passed to the installed handler, and abort follows if it returns.
 */
#include "platform/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/log.h"

namespace platform {
namespace {

void logAndAbort(std::string_view type, std::string_view object) {
  // The game stops here: the line goes to standard error whether the log echoes or not.
  Log::setEcho(true);
  Log::error("reached through an empty Ref<" + std::string(type) + "> (to " + std::string(object) +
             ")");
  std::abort();
}

EmptyReferenceHandler& handler() {
  // A local static is set up on first use, so the handler is ready even during another static's
  // construction.
  static EmptyReferenceHandler current = logAndAbort;
  return current;
}

std::string readableName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

EmptyReferenceHandler setEmptyReferenceHandler(EmptyReferenceHandler replacement) {
  EmptyReferenceHandler previous = handler();
  handler() = replacement ? replacement : logAndAbort;
  return previous;
}

namespace detail {

void reachedThroughEmptyReference(const std::type_info& type, const ObjectLife* life) {
  std::string object = !life                ? std::string("nothing")
                       : life->name.empty() ? std::string("a destroyed object")
                                            : "'" + life->name + "'";
  handler()(readableName(type), object);
  // Reached only when the handler returns; one that throws leaves before this.
  std::abort();
}

}  // namespace detail
}  // namespace platform
