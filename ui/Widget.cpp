/*
 * Holds back the show and hide hooks until Create has run, and OnStart until the first Update
 * after it.
 */
#include "ui/Widget.hpp"

void Widget::Create() {
    if (_created) return;
    _created = true;
    OnCreate();
    if (IsActiveAndEnabled()) OnShow();
}

void Widget::Update() {
    if (!_created || _started) return;
    _started = true;
    OnStart();
}

void Widget::OnEnable() {
    if (_created) OnShow();
}

void Widget::OnDisable() {
    if (_created) OnHide();
}
