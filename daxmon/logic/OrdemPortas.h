#pragma once
// The order in which the serial ports are listed. No window here.
#include <string>
#include <vector>

// Sorts the port names in place by character code, ignoring the case of the
// letters a to z, neighbours swapped only when the first is greater: "COM10"
// comes before "COM2", and names equal but for case keep their order.
void Ordenar(std::vector<std::string>& lista);
