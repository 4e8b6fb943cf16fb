#pragma once
// A file a printer DLL makes for the user: the DLL writes it under a temporary
// name beside the chosen file, and only a complete result replaces the chosen
// file, so a failed or abandoned call leaves the old file as it was.
#include <string>

class TSaidaTemporaria {
public:
    // Removes what an earlier run may have left under the temporary name.
    explicit TSaidaTemporaria(std::string alvo);
    // Removes the temporary file unless Conclui kept it.
    ~TSaidaTemporaria();
    TSaidaTemporaria(const TSaidaTemporaria&) = delete;
    TSaidaTemporaria& operator=(const TSaidaTemporaria&) = delete;

    const std::string& Alvo() const { return alvo_; }
    // The name handed to the DLL.
    const std::string& Nome() const { return nome_; }
    // Moves the result over the chosen file. False, with the reason shown in
    // an error box, when the DLL left no file or the move failed (then the
    // result is kept under its temporary name, which the box tells).
    bool Conclui();
    // The same move, for a caller that tells its outcome in a box of its own:
    // empty when done, else the reason Conclui would show.
    std::string Substitui();

private:
    std::string alvo_;
    std::string nome_;
    bool mantido_ = false;
};
