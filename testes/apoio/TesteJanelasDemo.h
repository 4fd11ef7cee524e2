#pragma once
// Base of the window tests over the demonstration database: the database made once for the
// test program, a scripted message-box seam of its own for each test, and, at each test's
// end, the check that every window the test waited for did show. A test class derives from
// it and adds in AoIniciar and AoEncerrar what its tests start and end with.

#include "apoio/BancoDemo.h"
#include "apoio/JanelaModal.h"
#include "comum/CaixasRoteiro.h"

#include <QObject>

#include <memory>

class TesteJanelasDemo : public QObject {
    Q_OBJECT

protected:
    // With `restaurar`, each test starts from the database as it was made.
    explicit TesteJanelasDemo(bool restaurar = false) : restaurar_(restaurar) {}

    virtual void AoIniciar() {}
    virtual void AoEncerrar() {}

    std::unique_ptr<BancoDemo> banco_;
    std::unique_ptr<CaixasRoteiro> caixas_;

private slots:
    void initTestCase() { banco_ = std::make_unique<BancoDemo>(); }
    void cleanupTestCase() { banco_.reset(); }
    void init() {
        if (restaurar_) {
            banco_->Restaurar();
        }
        caixas_ = std::make_unique<CaixasRoteiro>();
        AoIniciar();
    }
    void cleanup() {
        ConferirJanelasEsperadas();
        AoEncerrar();
        caixas_.reset();
    }

private:
    bool restaurar_;
};
