#pragma once
// One Qt application per test process (widgets and fonts need it).

namespace lexaro::test {

void ensureQtApplication();

}  // namespace lexaro::test
