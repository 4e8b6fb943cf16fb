#pragma once
// A serial line that plays a script, for the packet reader's tests and fuzz
// target: what arrives, when, which reads fail, when the line goes.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "LeituraPacote.h"

namespace daxmontest {

// What happens on the line, in order.
struct Passo {
    enum Tipo { Chega, Pausa, Falha, Cai } tipo;
    std::string bytes;  // Chega: what arrives
    uint64_t ms = 0;    // Pausa: how long the line is silent
};
inline Passo Chega(const std::string& bytes) { return {Passo::Chega, bytes, 0}; }
inline Passo Pausa(uint64_t ms) { return {Passo::Pausa, {}, ms}; }
inline Passo Falha() { return {Passo::Falha, {}, 0}; }
inline Passo Cai() { return {Passo::Cai, {}, 0}; }

// A line that plays a script. A read takes what has arrived; with nothing
// there it plays the next step: bytes arrive, a pause passes (the read waits
// it out and brings nothing), the read fails, or the line goes; past the
// script the line is idle.
class LinhaRoteiro : public TLinhaSerial {
public:
    explicit LinhaRoteiro(std::vector<Passo> passos) : passos_(passos.begin(), passos.end()) {}

    bool Le(unsigned char* destino, size_t tamanho, size_t& lidos) override {
        ++leituras;
        lidos = 0;
        while (chegou_.empty() && !passos_.empty() && passos_.front().tipo == Passo::Chega) {
            chegou_ = passos_.front().bytes;
            passos_.pop_front();
        }
        if (chegou_.empty()) {
            // A read of an idle line waits out its time-outs, a second.
            if (passos_.empty() || caiu_) {
                agora_ += 1000;
                return true;
            }
            const Passo passo = passos_.front();
            passos_.pop_front();
            if (passo.tipo == Passo::Pausa) agora_ += passo.ms;
            if (passo.tipo == Passo::Cai) caiu_ = true;
            return passo.tipo != Passo::Falha;
        }
        lidos = std::min(tamanho, chegou_.size());
        chegou_.copy(reinterpret_cast<char*>(destino), lidos);
        chegou_.erase(0, lidos);
        return true;
    }
    bool Perdida() override { return caiu_; }
    void Descarta() override {
        ++descartes;
        chegou_.clear();
    }
    uint64_t Agora() override { return agora_; }
    // The whole script was played and read.
    bool Fim() const { return passos_.empty() && chegou_.empty(); }

    int leituras = 0;
    int descartes = 0;

private:
    std::deque<Passo> passos_;
    std::string chegou_;
    uint64_t agora_ = 1000;
    bool caiu_ = false;
};

}  // namespace daxmontest
