#pragma once
// How many GDI and USER objects the test's process holds, to show that
// what the window does leaves none behind.

namespace kandilor::test {

int GdiObjects();
int UserObjects();

} // namespace kandilor::test
