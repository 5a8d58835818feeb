// scanning tests follow
