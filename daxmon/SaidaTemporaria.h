#pragma once
// A file a printer DLL makes for the user: the DLL writes it under a temporary
// name beside the chosen file, or under the chosen file's own name in a
// private folder beside it, and only a complete result replaces the chosen
// file, so a failed or abandoned call leaves the old file as it was.
#include <string>

// The private folder beside a destination folder where a DLL writes files
// under their own names (RegrasSaidaTemporaria): made with the object, after
// what an earlier run left in it was removed; removed at the end when nothing
// stayed in it (a result that could not take its name stays, as its box said).
class TPastaTemporaria {
public:
    // `destino`: the folder of the chosen files, with its final separator.
    explicit TPastaTemporaria(const std::string& destino);
    ~TPastaTemporaria();
    TPastaTemporaria(const TPastaTemporaria&) = delete;
    TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;

    // The private folder, with its final separator.
    const std::string& Pasta() const { return pasta_; }

private:
    std::string pasta_;
};

class TSaidaTemporaria {
public:
    // Where the DLL writes: beside the chosen file under a name no user gives,
    // or under the chosen file's own name in its TPastaTemporaria (for a DLL
    // that may write or check the name of its file).
    enum class TNome { AoLado, NaPastaTemporaria };

    // Removes what an earlier run may have left under the temporary name.
    explicit TSaidaTemporaria(std::string alvo, TNome nome = TNome::AoLado);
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
