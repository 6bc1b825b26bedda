NVL(expresion, valor_si_nulo)
