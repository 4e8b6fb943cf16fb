#include "TaxNumbers.h"

#include <cstddef>
#include <initializer_list>

#include "SimText.h"

namespace fiscal {

namespace {

// The weighted sum of the first digits, one weight each.
int WeightedSum(const std::string& digits, std::initializer_list<int> weights) {
    int sum = 0;
    size_t i = 0;
    for (int weight : weights) sum += (digits[i++] - '0') * weight;
    return sum;
}

// The Receita Federal's check digit: 11 less the remainder, 0 for a remainder below 2.
char Modulo11(int sum) {
    const int rest = sum % 11;
    return static_cast<char>('0' + (rest < 2 ? 0 : 11 - rest));
}

bool Shaped(const std::string& digits, size_t size) {
    return digits.size() == size && simcommon::AllDigits(digits);
}

}  // namespace

bool ValidCnpj(const std::string& d) {
    if (!Shaped(d, 14)) return false;
    return d[12] == Modulo11(WeightedSum(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) &&
           d[13] == Modulo11(WeightedSum(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool ValidCpf(const std::string& d) {
    if (!Shaped(d, 11)) return false;
    return d[9] == Modulo11(WeightedSum(d, {10, 9, 8, 7, 6, 5, 4, 3, 2})) &&
           d[10] == Modulo11(WeightedSum(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool ValidCpfOrCnpj(const std::string& digits) {
    return digits.size() == 11 ? ValidCpf(digits) : ValidCnpj(digits);
}

bool ValidIe(const std::string& ie, const std::string& uf) {
    if (simcommon::Trim(uf) != "SP") return true;
    if (!Shaped(ie, 12)) return false;
    // Each check digit is the last digit of the remainder modulo 11.
    auto digit = [](int sum) { return static_cast<char>('0' + sum % 11 % 10); };
    return ie[8] == digit(WeightedSum(ie, {1, 3, 4, 5, 6, 7, 8, 10})) &&
           ie[11] == digit(WeightedSum(ie, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool ValidGtin(const std::string& code) {
    const size_t n = code.size();
    if ((n != 8 && n != 12 && n != 13 && n != 14) || !simcommon::AllDigits(code)) return false;
    // Weights 3 and 1 alternate from the digit before the check digit leftwards.
    int sum = 0;
    for (size_t i = 0; i + 1 < n; ++i) sum += (code[n - 2 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return code[n - 1] == static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool ValidAccessKey(const std::string& key) {
    if (!Shaped(key, 44) || !ValidCnpj(key.substr(6, 14))) return false;
    // Weights 2 to 9, again and again, from the digit before the check digit leftwards.
    int sum = 0;
    for (size_t i = 0; i < 43; ++i) sum += (key[42 - i] - '0') * static_cast<int>(2 + i % 8);
    const int rest = 11 - sum % 11;
    return key[43] == static_cast<char>('0' + (rest >= 10 ? 0 : rest));
}

}  // namespace fiscal
